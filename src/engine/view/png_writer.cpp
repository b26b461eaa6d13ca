/*
 * Encodes RGBA8 pixels as PNG through stb_image_write, either into a byte vector or straight into
 * a file. Both routes refuse a picture whose sides are below 1 or disagree with the amount of
 * pixel data before the encoder reads through the pointer. For the in-memory route the encoder
 * hands its output to a callback, which appends it to the caller's vector.
 */
#include "engine/view/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace hw::view {

namespace {

void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> png_bytes(int width, int height, std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> bytes;
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return bytes;
    // Rows are packed, so the stride is width * 4. A zero return drops what was already appended,
    // so failure reads as an empty result.
    if (stbi_write_png_to_func(append_bytes, &bytes, width, height, 4, rgba.data(), width * 4) == 0)
        bytes.clear();
    return bytes;
}

bool write_png(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
               std::string& error) {
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "screenshot of " + std::to_string(width) + " x " + std::to_string(height) + " pixels needs " +
                std::to_string(static_cast<long long>(width) * height * 4) + " bytes, got " +
                std::to_string(rgba.size());
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = "cannot write the PNG file \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace hw::view
