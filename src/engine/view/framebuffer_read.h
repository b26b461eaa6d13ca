#pragma once
// Reading back what was drawn: screenshots and image tests.

#include <cstdint>
#include <vector>

namespace hw::view {

/// Reads the bound framebuffer's width x height pixels from its bottom-left corner as RGBA8,
/// rows top to bottom (as images are stored). Needs a current context; sizes below 1 give an
/// empty vector.
std::vector<std::uint8_t> read_framebuffer(int width, int height);

}  // namespace hw::view
