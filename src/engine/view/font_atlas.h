#pragma once
// The interface's font: a TrueType file baked once into a coverage bitmap of Latin glyphs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hw::view {

/// Glyphs U+0020..U+00FF of one font baked at kBakePixels; anything else draws as '?'.
class FontAtlas {
public:
    static constexpr float kBakePixels = 64.0f;  ///< glyph height the bitmap holds
    static constexpr int kSize = 1024;           ///< bitmap side in pixels
    static constexpr char32_t kFirst = 0x20;
    static constexpr char32_t kLast = 0xFF;

    /// A glyph's quad relative to the pen on the baseline (pixels at kBakePixels, y down as in
    /// the font) and its texture corners (0..1).
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };

    /// Reads and bakes the font at `path`; false with `error` when the file cannot be read or is no
    /// usable TrueType font (the atlas then stays empty).
    bool load(const std::string& path, std::string& error);
    /// True after a successful load.
    bool ready() const { return !pixels_.empty(); }
    /// The glyph of code point `c` ('?' for one outside the baked range).
    const Glyph& glyph(char32_t c) const;
    /// Height above the baseline, depth below it (negative) and gap between lines, pixels at kBakePixels.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float line_gap() const { return line_gap_; }
    /// Coverage bitmap, kSize x kSize bytes, rows top to bottom.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// Width of `text` (UTF-8, one line) in pixels at kBakePixels.
    float width(std::string_view text) const;

private:
    std::vector<Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    float ascent_ = 0, descent_ = 0, line_gap_ = 0;
};

/// Decodes the next code point of UTF-8 `text` at `at` and moves past it; a malformed byte gives
/// U+FFFD and moves one byte.
char32_t next_code_point(std::string_view text, std::size_t& at);

}  // namespace hw::view
