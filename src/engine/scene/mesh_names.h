#pragma once
// Which mesh names a renderer may draw: the built-in primitives and the model files of the content.

#include <array>
#include <string>
#include <string_view>

namespace hw {

class ContentFiles;
class ReadContext;
struct ComponentEntry;

/// The primitive meshes every build can draw without a model file.
inline constexpr std::array<std::string_view, 9> kPrimitiveMeshNames = {
    "cube", "plane", "sphere", "capsule", "cylinder", "cone", "ring", "arch", "quad"};

/// The model file extensions looked for, in order of preference.
inline constexpr std::array<std::string_view, 2> kModelExtensions = {".gltf", ".glb"};

/// The content folder holding model files, relative to the content root.
inline constexpr std::string_view kModelsFolder = "models";

/// True when `name` is one of kPrimitiveMeshNames.
bool is_primitive_mesh(std::string_view name);

/// True when `name` can name a model file: a safe content name (no path separator, no leading dot).
bool is_model_name(std::string_view name);

/// The path of model `name` relative to the content root with the first extension `files` has
/// ("models/car.gltf"), or "" when there is none or the name is not a model name.
std::string model_file_path(const ContentFiles& files, std::string_view name);

/// True when `name` is a primitive or a model file in `files`.
bool mesh_name_known(const ContentFiles& files, std::string_view name);

/// Reports, through `context`, a mesh renderer entry whose "mesh" names neither a primitive nor a
/// model file, at the value's position with the field's path. Other component kinds pass.
void check_mesh_name(const ComponentEntry& entry, const ContentFiles& files, ReadContext& context);

}  // namespace hw
