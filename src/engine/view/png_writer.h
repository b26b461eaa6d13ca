#pragma once
// Screenshots as PNG files.

#include <cstdint>
#include <span>
#include <string>

namespace hw::view {

/// Writes `rgba` (width x height RGBA8 pixels, rows top to bottom) as a PNG file at `path`.
/// False with `error` set when the sizes do not match the data or the file cannot be written.
bool write_png(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
               std::string& error);

}  // namespace hw::view
