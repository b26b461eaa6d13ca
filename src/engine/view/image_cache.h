#pragma once
// Pictures of the interface read from the content's image folder, one GL texture each.

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/view/gl_api.h"

namespace hw {
class Log;
}

namespace hw::view {

/// Largest image file read, in bytes, and largest side in pixels.
inline constexpr std::size_t kMaxImageBytes = std::size_t{16} << 20;
inline constexpr int kMaxImageSide = 4096;

/// Loads each named picture once (PNG, JPEG and the other formats stb_image reads) from `folder`,
/// mip-mapped (repeating pictures filtered on the nearest level). A name that is not a plain file name of
/// that folder (an address, a path with a folder in it), a missing file or one that does not decode gets the
/// placeholder (a grey and white check) and one error line on `log` for that name; pictures by address (an
/// advert's images) are not fetched: placeholders, with one info line for the first of them. Needs the
/// context current while it lives.
class ImageCache {
public:
    ImageCache() = default;
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    /// Sets the folder and the log (which must outlive the cache); `repeat`: the pictures repeat
    /// beyond their edges (surfaces) instead of stopping there (the interface); `owner` starts the
    /// log lines ("Interface").
    void init(std::filesystem::path folder, Log& log, bool repeat = false, std::string owner = "Interface") {
        folder_ = std::move(folder);
        log_ = &log;
        repeat_ = repeat;
        owner_ = std::move(owner);
    }
    /// The texture for picture `name` (the placeholder's when it cannot be read).
    GLuint texture(const std::string& name);
    /// Whether `name` was read (false also before its first texture() call).
    bool loaded(const std::string& name) const;

private:
    GLuint placeholder();
    GLuint upload(const unsigned char* rgba, int width, int height) const;

    std::filesystem::path folder_;
    Log* log_ = nullptr;
    std::unordered_map<std::string, GLuint> textures_;  ///< 0: the placeholder stands in
    GLuint placeholder_ = 0;
    bool address_noted_ = false;
    bool repeat_ = false;
    std::string owner_ = "Interface";
};

}  // namespace hw::view
