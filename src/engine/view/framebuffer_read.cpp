/*
 * Copies the framebuffer to memory and reverses the row order, since OpenGL counts rows from the
 * bottom.
 */
#include "engine/view/framebuffer_read.h"

#include <cstring>

#include "engine/view/gl_api.h"

namespace hw::view {

std::vector<std::uint8_t> read_framebuffer(int width, int height) {
    if (width < 1 || height < 1) return {};
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottom_up(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    std::vector<std::uint8_t> top_down(bottom_up.size());
    // Image row y comes from OpenGL row height - 1 - y; with height 3, row 0 is filled from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(top_down.data() + static_cast<std::size_t>(y) * row,
                    bottom_up.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    return top_down;
}

}  // namespace hw::view
