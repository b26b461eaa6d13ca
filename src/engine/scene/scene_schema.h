#pragma once
// A JSON Schema of scene and template files, generated from the script registry and the table of
// component kinds.

#include "engine/scene/json_document.h"
#include "engine/scene/layer_names.h"
#include "platform/script_registry.h"

namespace hw {

/// A JSON Schema (draft 2020-12) that accepts scene files and template files: every component
/// kind with its settings and every script class of `registry` with its fields in declared order,
/// each with its type and its default. Reference fields name the component type they hold
/// ("x-component"), scripts the components they need ("x-requires").
JsonValue scene_schema(const ScriptRegistry& registry, const LayerNames& layers);

}  // namespace hw
