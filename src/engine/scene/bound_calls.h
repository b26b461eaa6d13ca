#pragma once
// The calls a control makes to script operations, as scene files write them:
// [{"object": PATH, "script": CLASS, "call": NAME, "arg": VALUE}, ...].

#include <string>
#include <vector>

#include "engine/scene/field_reader.h"
#include "engine/scene/field_writer.h"
#include "engine/scene/json_document.h"
#include "platform/script_registry.h"
#include "platform/ui/button.h"

namespace hw {

/// Reads the list of bound calls `list`, known as `path` in messages (".on_click"): the shape of
/// each call, its script class, its operation and the operation's argument; `context` resolves
/// each call's object (and its argument when that is an object) and checks the object carries
/// the script. Every problem goes to `context`; the calls without one are returned, in order.
std::vector<ButtonCall> read_bound_calls(const JsonValue& list, const std::string& path,
                                         const ScriptRegistry& registry, ReadContext& context);

/// Writes `calls` in the file format at `path`; a call whose object cannot be named is left out
/// and reported to `context` as unwritable.
JsonValue write_bound_calls(const std::vector<ButtonCall>& calls, const std::string& path,
                            WriteContext& context);

}  // namespace hw
