/*
 * Turns a TrueType file into a texture of glyph coverage plus a table of quads, and measures text
 * against that table. Loading fills the table and bitmap together, and the bitmap's presence is
 * what marks the atlas as ready. Text then flows one way: the UTF-8 decoder yields a code point,
 * the lookup maps it to a table slot or to '?', and the caller adds that glyph's advance to its
 * pen.
 */
#include "engine/view/font_atlas.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace hw::view {

bool FontAtlas::load(const std::string& path, std::string& error) {
    // Both are emptied first, so a reload that fails leaves ready() false instead of showing the
    // former font.
    glyphs_.clear();
    pixels_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font \"" + path + "\" cannot be read";
        return false;
    }
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (file.size() < 12 || stbtt_GetFontOffsetForIndex(file.data(), 0) < 0 ||
        !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
        error = "font \"" + path + "\" is not a TrueType font";
        return false;
    }
    constexpr int count = static_cast<int>(kLast - kFirst + 1);
    std::vector<stbtt_bakedchar> baked(count);
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(kSize) * kSize);
    const int rows = stbtt_BakeFontBitmap(file.data(), 0, kBakePixels, bitmap.data(), kSize, kSize,
                                          static_cast<int>(kFirst), count, baked.data());
    // The baker returns the first unused bitmap row when everything fitted; zero or a negative
    // count means some glyphs were left out.
    if (rows <= 0) {
        error = "font \"" + path + "\": glyphs do not fit the atlas";
        return false;
    }
    // Metrics come in font units, and this scale makes ascent minus descent equal kBakePixels.
    // With ascent 1900 and descent -500 it is 64 / 2400, giving about 50.7 and -13.3 pixels.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(descent) * scale;
    line_gap_ = static_cast<float>(gap) * scale;
    glyphs_.resize(count);
    for (int i = 0; i < count; ++i) {
        const stbtt_bakedchar& b = baked[static_cast<std::size_t>(i)];
        Glyph& g = glyphs_[static_cast<std::size_t>(i)];
        g.x0 = b.xoff;
        g.y0 = b.yoff;
        g.x1 = b.xoff + static_cast<float>(b.x1 - b.x0);
        g.y1 = b.yoff + static_cast<float>(b.y1 - b.y0);
        g.u0 = static_cast<float>(b.x0) / kSize;
        g.v0 = static_cast<float>(b.y0) / kSize;
        g.u1 = static_cast<float>(b.x1) / kSize;
        g.v1 = static_cast<float>(b.y1) / kSize;
        g.advance = b.xadvance;
    }
    // Stored last because ready() looks only at the bitmap, by which time the glyph table is
    // complete.
    pixels_ = std::move(bitmap);
    return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t c) const {
    static const Glyph kNone{};
    if (glyphs_.empty()) return kNone;
    // The C1 controls and DEL lie inside the baked range but have no picture, so they share '?'
    // with everything outside it, including the decoder's U+FFFD.
    if (c < kFirst || c > kLast || (c >= 0x7F && c < 0xA0)) c = U'?';
    return glyphs_[static_cast<std::size_t>(c - kFirst)];
}

float FontAtlas::width(std::string_view text) const {
    float w = 0.0f;
    for (std::size_t at = 0; at < text.size();)
        w += glyph(next_code_point(text, at)).advance;
    return w;
}

char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // Strips the length marker from the lead byte. For C3 A9 the length is 2, C3 & 1F leaves 3,
    // and (3 << 6) | 29 gives E9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(at + static_cast<std::size_t>(k));
        // Skipping only the lead keeps a valid character behind it: C3 41 decodes as U+FFFD, then
        // 'A'.
        if ((next >> 6) != 0x2) {
            ++at;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return c;
}

}  // namespace hw::view
