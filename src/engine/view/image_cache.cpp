/*
 * Turns picture names into GL textures on demand and remembers each outcome, failures included. A
 * lookup in texture() goes from the name check through the size check and the decoder to upload(),
 * and a step that fails leaves a reason in a string that skips the rest. A name without a picture
 * is stored as 0 and drawn with one shared check texture. init() has to come first, since the
 * folder and the wrap mode are used at the moment a picture is loaded and the result is kept.
 */
#include "engine/view/image_cache.h"

#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include "platform/log.h"

namespace hw::view {

namespace {

/// Why `name` cannot name a file of the picture folder, or "".
std::string refused_name(const std::string& name) {
    // Tested before the slashes, because an address holds slashes too and would otherwise get the
    // wrong reason.
    if (name.find("://") != std::string::npos) return "an address, not a picture of the game";
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
        name == ".." || name.find('\0') != std::string::npos)
        return "not a file name of the pictures folder";
    return "";
}

}  // namespace

// Names stored as 0 own no texture; the shared placeholder is held once outside the map, so it is
// deleted once.
ImageCache::~ImageCache() {
    for (auto& [name, texture] : textures_)
        if (texture != 0) glDeleteTextures(1, &texture);
    if (placeholder_ != 0) glDeleteTextures(1, &placeholder_);
}

GLuint ImageCache::upload(const unsigned char* rgba, int width, int height) const {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Both minifying filters below read the smaller levels, so without this the texture would be
    // incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Surfaces filter on the nearest mip level alone: a software renderer's blend of two levels
    // costs a sixth of a small frame, for bands few players would see.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    repeat_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

GLuint ImageCache::placeholder() {
    if (placeholder_ == 0) {
        std::vector<unsigned char> check(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Squares of 4 by 4 pixels: x = 5, y = 1 gives 1 + 0, odd, so 200; x = 5, y = 6
                // gives 1 + 1, even, so 130.
                const unsigned char v = ((x / 4 + y / 4) % 2) ? 200 : 130;
                for (int c = 0; c < 3; ++c)
                    check[static_cast<std::size_t>((y * 8 + x) * 4 + c)] = v;
                check[static_cast<std::size_t>((y * 8 + x) * 4 + 3)] = 255;
            }
        placeholder_ = upload(check.data(), 8, 8);
        // upload() unbinds the texture and sets smooth filters, so it is bound again here to keep
        // the squares sharp.
        glBindTexture(GL_TEXTURE_2D, placeholder_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    return placeholder_;
}

bool ImageCache::loaded(const std::string& name) const {
    const auto found = textures_.find(name);
    return found != textures_.end() && found->second != 0;
}

GLuint ImageCache::texture(const std::string& name) {
    // A stored 0 is a remembered failure: the file is not tried again and nothing more is logged
    // for it.
    if (const auto found = textures_.find(name); found != textures_.end())
        return found->second != 0 ? found->second : placeholder();
    std::string why = folder_.empty() ? std::string("the game has no pictures folder") : refused_name(name);
    std::vector<unsigned char> bytes;
    if (why.empty()) {
        const std::filesystem::path path = folder_ / name;
        std::error_code code;
        const auto size = std::filesystem::file_size(path, code);
        if (code)
            why = "no such picture in " + folder_.string();
        else if (size > kMaxImageBytes)
            why = "larger than " + std::to_string(kMaxImageBytes >> 20) + " MiB";
        else {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            // Catches a file that did not open, which yields no bytes, or one whose length changed
            // since it was measured.
            if (bytes.size() != size) why = "cannot read the file";
        }
    }
    GLuint texture = 0;
    if (why.empty()) {
        int width = 0, height = 0, channels = 0;
        // Only the header is read here, so an oversized picture is refused before its pixels are
        // allocated; at the limit they take 4096 x 4096 x 4 bytes, 64 MiB.
        if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) &&
            (width > kMaxImageSide || height > kMaxImageSide)) {
            why = std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
                  std::to_string(kMaxImageSide) + " a side";
        } else if (unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                                 &width, &height, &channels, 4)) {
            texture = upload(pixels, width, height);
            stbi_image_free(pixels);
        } else {
            why = std::string("not a picture (") + stbi_failure_reason() + ")";
        }
    }
    textures_.emplace(name, texture);
    if (texture == 0) {
        const bool address = name.find("://") != std::string::npos;
        if (log_ && !address)
            log_->error(owner_ + ": picture \"" + name + "\": " + why + "; a placeholder is drawn");
        if (log_ && address && !address_noted_)
            log_->info(owner_ + ": pictures by address (\"" + name +
                       "\", an advert's) are not fetched; placeholders are drawn");
        address_noted_ = address_noted_ || address;
        return placeholder();
    }
    return texture;
}

}  // namespace hw::view
