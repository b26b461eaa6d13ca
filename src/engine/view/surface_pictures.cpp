#include "engine/view/surface_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/view/png_writer.h"

namespace hw::view {

namespace {

/// A colour with the share of the surface it covers, each 0..1.
struct Paint {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

/// A whole-number hash of a lattice point: the same on every machine.
std::uint32_t lattice_hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

/// Value noise in 0..1 that repeats every `period` cells across the picture (so the picture tiles).
float tiling_noise(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        const auto wrap = [period](int k) {
            return static_cast<std::uint32_t>(((k % period) + period) % period);
        };
        return static_cast<float>(lattice_hash(wrap(i), wrap(j), seed) >> 8) / 16777215.0f;
    };
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

/// Draws a picture of `width` x `height` from `paint` at (u, v) in 0..1 (u across, v down the rows),
/// each pixel the average of 4 x 4 samples so that painted edges are smooth.
SurfacePicture draw(std::string file, int width, int height,
                    const std::function<Paint(float, float)>& paint) {
    SurfacePicture picture{std::move(file), width, height, {}};
    picture.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    constexpr int kSamples = 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                                    static_cast<float>(width);
                    const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                    static_cast<float>(height);
                    const Paint p = paint(u, v);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            auto byte = [](float value) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
            };
            // Colour without the coverage premultiplied, so that mip-mapping keeps the paint's tint.
            const float cover = a / (kSamples * kSamples);
            picture.rgba[at + 0] = byte(a > 0.0f ? r / a : 0.0f);
            picture.rgba[at + 1] = byte(a > 0.0f ? g / a : 0.0f);
            picture.rgba[at + 2] = byte(a > 0.0f ? b / a : 0.0f);
            picture.rgba[at + 3] = byte(cover);
        }
    return picture;
}

bool inside(float value, float lo, float hi) {
    return value >= lo && value < hi;
}

const Paint kLinePaint{0.93f, 0.93f, 0.88f, 0.92f};

/// A lane of road 12 m long, stretched across the road's whole width: the two edge lines and the
/// dashed centre line (a 4.8 m dash, a 7.2 m gap), on a faint grain of the asphalt.
Paint road(float u, float v) {
    if (inside(u, 0.035f, 0.047f) || inside(u, 0.953f, 0.965f)) return kLinePaint;
    if (std::abs(u - 0.5f) < 0.011f && v < 0.4f) return kLinePaint;
    const float grain = tiling_noise(u * 4.0f, v, 64, 11);
    return grain > 0.5f ? Paint{0.32f, 0.32f, 0.34f, (grain - 0.5f) * 0.5f}
                        : Paint{0.13f, 0.13f, 0.14f, (0.5f - grain) * 0.5f};
}

/// The start line across a course's start: two rows of eight black and white checks.
Paint start_line(float u, float v) {
    const int column = static_cast<int>(u * 8.0f), row = static_cast<int>(v * 2.0f);
    return (column + row) % 2 == 0 ? Paint{0.95f, 0.95f, 0.93f, 1.0f} : Paint{0.08f, 0.08f, 0.09f, 1.0f};
}

/// A parking bay seen from above, stretched over its floor (9 m across, 8 m deep): the side lines,
/// the wide stop line at the back (v near 1) and a hatched box in front of the stop line.
Paint parking_bay(float u, float v) {
    if (u < 0.02f || u > 0.98f) return kLinePaint;
    if (v > 0.955f) return kLinePaint;
    if (v > 0.80f && v < 0.92f && u > 0.12f && u < 0.88f) {
        if (v < 0.81f || v > 0.91f || u < 0.13f || u > 0.87f) return kLinePaint;
        if (std::fmod((u * 9.0f + v * 8.0f) * 1.6f, 1.0f) < 0.22f) return kLinePaint;
    }
    return Paint{};
}

/// Grass 4 m square, tiling: tufts lighter and darker than the grass's own colour.
Paint grass(float u, float v) {
    const float coarse = tiling_noise(u, v, 8, 3);
    const float fine = tiling_noise(u, v, 64, 5);
    const float n = 0.6f * coarse + 0.4f * fine;
    if (n > 0.5f) return Paint{0.45f, 0.66f, 0.26f, std::min(1.0f, (n - 0.5f) * 1.4f)};
    return Paint{0.13f, 0.30f, 0.10f, std::min(1.0f, (0.5f - n) * 1.4f)};
}

/// One window of a building's wall, 4 m wide and 3.5 m high (one floor): the glass in a light frame
/// with a sill below it.
Paint windows(float u, float v) {
    if (inside(u, 0.24f, 0.76f) && inside(v, 0.22f, 0.74f)) {
        const float sky = 0.35f * (0.74f - v) / 0.52f;
        return Paint{0.18f + sky * 0.4f, 0.25f + sky * 0.5f, 0.33f + sky * 0.6f, 0.95f};
    }
    if (inside(u, 0.21f, 0.79f) && inside(v, 0.19f, 0.77f)) return Paint{0.86f, 0.85f, 0.80f, 0.9f};
    if (inside(u, 0.19f, 0.81f) && inside(v, 0.77f, 0.81f)) return Paint{0.55f, 0.53f, 0.50f, 0.9f};
    return Paint{};
}

}  // namespace

std::vector<SurfacePicture> surface_pictures() {
    std::vector<SurfacePicture> pictures;
    pictures.push_back(draw("road.png", 128, 256, road));
    pictures.push_back(draw("start_line.png", 128, 32, start_line));
    pictures.push_back(draw("parking_bay.png", 128, 128, parking_bay));
    pictures.push_back(draw("grass.png", 128, 128, grass));
    pictures.push_back(draw("windows.png", 64, 64, windows));
    return pictures;
}

std::vector<std::uint8_t> encode_png(const SurfacePicture& picture) {
    return png_bytes(picture.width, picture.height, picture.rgba);
}

}  // namespace hw::view
