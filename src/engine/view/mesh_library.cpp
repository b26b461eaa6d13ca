// The mesh library: primitives built on first use, models read once, placeholders for the rest.

#include "engine/view/mesh_library.h"

#include <filesystem>
#include <system_error>

#include "engine/scene/mesh_names.h"
#include "engine/view/mesh_primitives.h"
#include "engine/view/model_loader.h"

namespace hw::view {

namespace {

namespace fs = std::filesystem;

/// The model file for `name` in `folder`, or an empty path when there is none.
fs::path model_file(const std::string& folder, std::string_view name) {
    // The name is checked before it becomes part of a path.
    if (!is_model_name(name)) return {};
    for (std::string_view extension : kModelExtensions) {
        fs::path path = fs::path(folder) / (std::string(name) + std::string(extension));
        std::error_code code;
        // The error_code overload makes a failed file query count as not found instead of
        // throwing. The first extension that matches wins.
        if (fs::is_regular_file(path, code)) return path;
    }
    return {};
}

}  // namespace

MeshLibrary::MeshLibrary(std::string models_dir, Log* log) : models_dir_(std::move(models_dir)), log_(log) {}

// Tests only that a file exists, without reading it, so a true result can still end in a
// placeholder from mesh().
bool MeshLibrary::known(std::string_view name) const {
    return is_primitive_mesh(name) || !model_file(models_dir_, name).empty();
}

const MeshData& MeshLibrary::mesh(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return *it->second;
    // Primitives are tried first, so a model file sharing a primitive's name is not loaded.
    std::optional<MeshData> made = make_primitive(name);
    if (!made) {
        const fs::path path = model_file(models_dir_, name);
        std::string error;
        if (path.empty()) {
            error = is_model_name(name) ? "no primitive of that name and no " + std::string(name) +
                                              ".gltf or .glb in " + models_dir_
                                        : std::string("not a mesh name");
        } else {
            made = load_model_file(path, std::string(name), error);
            if (!made) error = path.string() + ": " + error;
        }
        if (!made) {
            if (log_)
                log_->error("mesh \"" + std::string(name) + "\": " + error + "; drawing a placeholder box");
            // The placeholder is stored under the requested name like any other mesh, so later
            // calls find it without retrying the file or logging again.
            made = make_placeholder(std::string(name));
        }
    }
    auto stored = std::make_unique<MeshData>(std::move(*made));
    // Taken before the pointer moves into the map; the MeshData itself stays put on the heap, so
    // the reference holds.
    const MeshData& result = *stored;
    meshes_.emplace(std::string(name), std::move(stored));
    return result;
}

}  // namespace hw::view
