#pragma once
// Screenshots and the game's generated pictures as PNG files.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hw::view {

/// Writes `rgba` (width x height RGBA8 pixels, rows top to bottom) as a PNG file at `path`.
/// False with `error` set when the sizes do not match the data or the file cannot be written.
bool write_png(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
               std::string& error);

/// `rgba` (width x height RGBA8 pixels, rows top to bottom) as a PNG file's bytes, the same bytes
/// for the same pixels; empty when the sizes do not match the data.
std::vector<std::uint8_t> png_bytes(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace hw::view
