#pragma once
// Script fields as short texts, for the inspector.

#include <string>
#include <utility>
#include <vector>

#include "platform/script.h"

namespace hw::window {

/// The fields of `script` as its class's `fields` visitor lists them, in order: name and the value
/// as text (numbers, vectors "(x, y, z)", colours "rgba(...)", references as object paths or
/// "none", lists as "[n items]" followed by their elements as "name[i]").
std::vector<std::pair<std::string, std::string>> field_texts(Script& script);

}  // namespace hw::window
