#pragma once
// The pictures laid over the game's surfaces (road markings, the start line, the parking bay's
// lines, grass, building windows), drawn here from their own rules so that the game's image files
// can be made again byte for byte (scripts/make-textures writes them).

#include <cstdint>
#include <string>
#include <vector>

namespace hw::view {

/// One picture: RGBA rows top to bottom; the alpha is how much of it covers the material's colour.
struct SurfacePicture {
    std::string file;  ///< its file name in the game's images folder ("road.png")
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Every surface picture of the game, in a fixed order; the same pixels on every run.
std::vector<SurfacePicture> surface_pictures();

/// The picture as a PNG file's bytes (stb's encoder: the same bytes for the same pixels); empty
/// when it cannot be encoded.
std::vector<std::uint8_t> encode_png(const SurfacePicture& picture);

}  // namespace hw::view
