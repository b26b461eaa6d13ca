// Checks that a cut-down font bakes into the interface's glyph atlas exactly as the full font does:
// the same coverage bitmap, glyph boxes and advances for every character the atlas holds, and the
// same vertical metrics. Usage: font_bakes_same FULL.ttf CUT.ttf   (exit 0 when equal, 1 otherwise)
// Built for the host by scripts/build-web (Debian's libstb-dev).

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/view/font_atlas.h"

namespace {

using hw::view::FontAtlas;

/// One font baked as the atlas bakes it.
struct Baked {
    std::vector<unsigned char> file;
    std::vector<unsigned char> bitmap;
    std::vector<stbtt_bakedchar> glyphs;
    int ascent = 0, descent = 0, gap = 0, rows = 0;
};

bool bake(const char* path, Baked& out) {
    std::ifstream in(path, std::ios::binary);
    out.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (out.file.size() < 12 ||
        !stbtt_InitFont(&info, out.file.data(), stbtt_GetFontOffsetForIndex(out.file.data(), 0))) {
        std::fprintf(stderr, "font_bakes_same: %s is not a TrueType font\n", path);
        return false;
    }
    const int count = static_cast<int>(FontAtlas::kLast - FontAtlas::kFirst + 1);
    out.glyphs.resize(static_cast<std::size_t>(count));
    out.bitmap.assign(static_cast<std::size_t>(FontAtlas::kSize) * FontAtlas::kSize, 0);
    out.rows =
        stbtt_BakeFontBitmap(out.file.data(), 0, FontAtlas::kBakePixels, out.bitmap.data(), FontAtlas::kSize,
                             FontAtlas::kSize, static_cast<int>(FontAtlas::kFirst), count, out.glyphs.data());
    stbtt_GetFontVMetrics(&info, &out.ascent, &out.descent, &out.gap);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: font_bakes_same FULL.ttf CUT.ttf\n");
        return 2;
    }
    Baked full, cut;
    if (!bake(argv[1], full) || !bake(argv[2], cut)) return 1;
    const bool same =
        full.rows == cut.rows && full.bitmap == cut.bitmap && full.ascent == cut.ascent &&
        full.descent == cut.descent && full.gap == cut.gap &&
        std::memcmp(full.glyphs.data(), cut.glyphs.data(), full.glyphs.size() * sizeof(stbtt_bakedchar)) == 0;
    if (!same) {
        std::fprintf(stderr, "font_bakes_same: %s does not bake as %s does\n", argv[2], argv[1]);
        return 1;
    }
    return 0;
}
