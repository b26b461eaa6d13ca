#pragma once
// Reads glTF 2.0 models (.gltf with embedded or side buffers, .glb) into the window's mesh data.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/view/mesh_data.h"

namespace hw::view {

/// Largest model file read, in bytes; a larger one is refused unread.
inline constexpr std::size_t kMaxModelBytes = std::size_t{64} << 20;

/// Reads the model file at `path` into a mesh called `name`: every triangle primitive of the
/// default scene's nodes, with the node transforms applied, one part per material and wheel.
/// Materials: baseColorFactor is the part's tint; a material named "paint" takes the renderer's
/// material colour (uses_material, slot 0) and others are drawn in their tint; a material's extras
/// may set "uses_material" (bool) and "material_slot" (int). Nodes named "wheel_fl", "wheel_fr",
/// "wheel_rl", "wheel_rr" give their meshes (and their children's) that role, pivoting about the
/// node's origin. Side files (.bin) are read only from the model's own folder. On failure returns
/// nothing and sets `error` to what was wrong, in a few words without the file name.
std::optional<MeshData> load_model_file(const std::filesystem::path& path, std::string name,
                                        std::string& error);

/// The same for a model already in memory (`bytes` of a .gltf text or a .glb); side files are
/// looked for in `folder` only.
std::optional<MeshData> load_model_bytes(std::string_view bytes, const std::filesystem::path& folder,
                                         std::string name, std::string& error);

}  // namespace hw::view
