#pragma once
// The window's store of meshes by name: generated primitives and glTF models, each built once.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/view/mesh_data.h"
#include "platform/log.h"

namespace hw::view {

/// Meshes by name for the renderer: primitives ("cube", "plane", "sphere", "capsule", "cylinder",
/// "cone", "ring", "arch", "quad") and models from `models_dir` (<name>.gltf or .glb). Loads each once.
/// The references it hands out stay valid for the library's lifetime. `log` may be null (no lines).
class MeshLibrary {
public:
    MeshLibrary(std::string models_dir, Log* log);

    /// The mesh called `name`; an unknown or unreadable one gives the placeholder (one error line the first
    /// time).
    const MeshData& mesh(std::string_view name);
    /// True when `name` is a primitive or has a model file.
    bool known(std::string_view name) const;
    /// The folder models are read from.
    const std::string& models_dir() const { return models_dir_; }

private:
    std::string models_dir_;
    Log* log_;
    std::map<std::string, std::unique_ptr<MeshData>, std::less<>> meshes_;
};

}  // namespace hw::view
