// Mesh names: primitives, model files, and the scene check of a mesh renderer's "mesh".

#include "engine/scene/mesh_names.h"

#include <algorithm>

#include "engine/scene/component_kinds.h"
#include "engine/scene/content_files.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/scene_model.h"

namespace hw {

// Compares exactly, so "Cube" is not the primitive "cube".
bool is_primitive_mesh(std::string_view name) {
    return std::find(kPrimitiveMeshNames.begin(), kPrimitiveMeshNames.end(), name) !=
           kPrimitiveMeshNames.end();
}

bool is_model_name(std::string_view name) {
    return is_safe_content_name(name);
}

// Checks the name before joining it into a path, so a name with a separator does not reach the
// file lookup. With both models/car.gltf and models/car.glb present, "car" gives the .gltf, the
// first in kModelExtensions.
std::string model_file_path(const ContentFiles& files, std::string_view name) {
    if (!is_model_name(name)) return {};
    for (std::string_view extension : kModelExtensions) {
        std::string path = std::string(kModelsFolder) + "/" + std::string(name) + std::string(extension);
        if (files.exists(path)) return path;
    }
    return {};
}

bool mesh_name_known(const ContentFiles& files, std::string_view name) {
    return is_primitive_mesh(name) || !model_file_path(files, name).empty();
}

void check_mesh_name(const ComponentEntry& entry, const ContentFiles& files, ReadContext& context) {
    // Entries whose kind or JSON is unset are passed over, and below so is a "mesh" that is absent
    // or not a string: this check judges just the name.
    if (!entry.kind || !entry.json || entry.kind->name != "MeshRenderer") return;
    const JsonValue* mesh = entry.json->find("mesh");
    if (!mesh || !mesh->is_string()) return;
    if (mesh_name_known(files, mesh->text)) return;
    const std::string path = entry.path + ".mesh";
    // Tested before is_model_name() so that an empty name gets its own message instead of a pair
    // of empty quotes.
    if (mesh->text.empty()) {
        context.problem(mesh->offset, path, "the mesh name is empty");
    } else if (!is_model_name(mesh->text)) {
        context.problem(mesh->offset, path, "\"" + mesh->text + "\" cannot name a mesh");
    } else {
        context.problem(mesh->offset, path,
                        "no mesh named \"" + mesh->text + "\" (not a primitive, and no file " +
                            std::string(kModelsFolder) + "/" + mesh->text + ".gltf or .glb)");
    }
}

}  // namespace hw
