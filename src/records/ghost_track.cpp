/*
 * Turns a driven run into compact text and back. Encoding rounds each pose to whole numbers,
 * writes differences as varints, adds a checksum and wraps the bytes in base64; decoding undoes
 * this in reverse and compares the checksum before it reads a field. Both directions carry the
 * same running state, the last values and the last position step, starting from zero. The field
 * order and the prediction must therefore change on both sides together, with a new version prefix
 * so that older text is refused instead of misread.
 */
#include "records/ghost_track.h"

#include <array>
#include <cmath>

namespace hw {
namespace {

constexpr std::string_view kVersion = "G1:";
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The most poses decode_ghost accepts, 180,000; it bounds the memory that a count read from text
// can reserve.
constexpr std::size_t kMostPoses = 50 * 3600;

// 32-bit FNV-1a over the first `count` bytes, wrapping on overflow. The count lets the decoder
// leave out the stored checksum that follows the body.
std::uint32_t checksum(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// Writes seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
// 0xAC 0x02. Zero still takes one byte.
void put_varint(std::vector<std::uint8_t>& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Zigzag folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and values from -64
// to 63 fit in one byte.
void put_signed(std::vector<std::uint8_t>& out, std::int64_t value) {
    put_varint(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

/// Reads the stream back, refusing to run past its end.
struct Reader {
    // Held by reference, so the byte vector must outlive the reader.
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
    std::size_t end = 0;
    bool ok = true;

    // Fails when the bytes run out or when ten bytes pass without a closing one. `ok` never turns
    // true again, so a caller may read several values and test it once.
    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= end) break;
            const std::uint8_t byte = bytes[at++];
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return value;
        }
        ok = false;
        return 0;
    }
    // Undoes the zigzag: raw 3 gives 1 ^ -1, which is -2.
    std::int64_t signed_varint() {
        const std::uint64_t raw = varint();
        return static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
    }
};

std::int64_t quantise(float value, float step) {
    // A NaN or an infinity has no integer to round to, so it is stored as 0.
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int64_t>(std::llround(static_cast<double>(value) / step));
}

// The order is part of the format: slots 0 to 2 hold the position, 3 to 6 the rotation as x, y, z,
// w.
std::array<std::int64_t, 7> quantised(const GhostPose& pose) {
    return {quantise(pose.position.x, kGhostPositionStep),
            quantise(pose.position.y, kGhostPositionStep),
            quantise(pose.position.z, kGhostPositionStep),
            quantise(pose.rotation.x, 1.0f / kGhostRotationScale),
            quantise(pose.rotation.y, 1.0f / kGhostRotationScale),
            quantise(pose.rotation.z, 1.0f / kGhostRotationScale),
            quantise(pose.rotation.w, 1.0f / kGhostRotationScale)};
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t chunk =
            (static_cast<std::uint32_t>(bytes[i]) << 16) |
            (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        text += kAlphabet[(chunk >> 18) & 63];
        text += kAlphabet[(chunk >> 12) & 63];
        text += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
    }
    return text;
}

// Accepts only whole groups of four. A character outside the alphabet, padding in the wrong place
// or data after padding gives none.
std::optional<std::vector<std::uint8_t>> unbase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t chunk = 0;
        int pads = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            int value = 0;
            // Padding counts only in the last two places of the last group; elsewhere '=' goes to
            // the alphabet lookup, which does not hold it.
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++pads;
            } else if (pads > 0) {
                return std::nullopt;
            } else {
                // The length of 64 leaves out the terminating null, so a null character in the
                // text is refused.
                const char* found = std::char_traits<char>::find(kAlphabet, 64, c);
                if (!found) return std::nullopt;
                value = static_cast<int>(found - kAlphabet);
            }
            chunk = (chunk << 6) | static_cast<std::uint32_t>(value);
        }
        // Each pad drops one byte: "QQ==" gives the single byte 0x41.
        bytes.push_back(static_cast<std::uint8_t>(chunk >> 16));
        if (pads < 2) bytes.push_back(static_cast<std::uint8_t>(chunk >> 8));
        if (pads < 1) bytes.push_back(static_cast<std::uint8_t>(chunk));
    }
    return bytes;
}

}  // namespace

void GhostRecorder::begin(std::string car, int paint) {
    track_ = GhostTrack{std::move(car), paint, {}};
}

std::string encode_ghost(const GhostTrack& track) {
    std::vector<std::uint8_t> bytes;
    put_varint(bytes, track.car.size());
    bytes.insert(bytes.end(), track.car.begin(), track.car.end());
    put_signed(bytes, track.paint);
    put_varint(bytes, track.poses.size());
    std::array<std::int64_t, 7> last{};
    std::array<std::int64_t, 3> velocity{};
    for (const GhostPose& pose : track.poses) {
        const std::array<std::int64_t, 7> now = quantised(pose);
        // Steady motion costs almost nothing. Quantised positions 1000, 1020, 1041 have steps
        // 1000, 20, 21 and are written as 1000, -980, 1.
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const std::int64_t step = now[axis] - last[axis];
            put_signed(bytes, step - velocity[axis]);
            velocity[axis] = step;
        }
        for (std::size_t c = 3; c < 7; ++c)
            put_signed(bytes, now[c] - last[c]);
        last = now;
    }
    // Taken before its own four bytes are added, lowest byte first, so it covers exactly the body.
    const std::uint32_t sum = checksum(bytes, bytes.size());
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(sum >> shift));
    return std::string(kVersion) + base64(bytes);
}

std::optional<GhostTrack> decode_ghost(std::string_view text, std::string& why) {
    if (!text.starts_with(kVersion)) {
        why = text.size() >= 2 && text[0] == 'G' ? "a ghost of another version" : "not a ghost";
        return std::nullopt;
    }
    const auto bytes = unbase64(text.substr(kVersion.size()));
    if (!bytes || bytes->size() < 4) {
        why = "damaged (not base64)";
        return std::nullopt;
    }
    const std::size_t body = bytes->size() - 4;
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= static_cast<std::uint32_t>((*bytes)[body + i]) << (8 * i);
    if (stored != checksum(*bytes, body)) {
        why = "damaged (checksum does not match)";
        return std::nullopt;
    }
    Reader in{*bytes, 0, body};
    GhostTrack track;
    const std::uint64_t name_size = in.varint();
    // Compared with the bytes left instead of adding to `in.at`, since a huge size could wrap the
    // sum.
    if (!in.ok || name_size > body - in.at) {
        why = "damaged (cut short)";
        return std::nullopt;
    }
    track.car.assign(bytes->begin() + static_cast<std::ptrdiff_t>(in.at),
                     bytes->begin() + static_cast<std::ptrdiff_t>(in.at + name_size));
    in.at += name_size;
    track.paint = static_cast<int>(in.signed_varint());
    const std::uint64_t count = in.varint();
    if (!in.ok || count > kMostPoses) {
        why = "damaged (bad length)";
        return std::nullopt;
    }
    std::array<std::int64_t, 7> last{};
    std::array<std::int64_t, 3> velocity{};
    track.poses.reserve(count);
    for (std::uint64_t i = 0; i < count && in.ok; ++i) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // The first sum restores the step, the second the position; swapping them would use
            // the step of the pose before.
            velocity[axis] += in.signed_varint();
            last[axis] += velocity[axis];
        }
        for (std::size_t c = 3; c < 7; ++c)
            last[c] += in.signed_varint();
        GhostPose pose;
        pose.position = {static_cast<float>(last[0] * static_cast<double>(kGhostPositionStep)),
                         static_cast<float>(last[1] * static_cast<double>(kGhostPositionStep)),
                         static_cast<float>(last[2] * static_cast<double>(kGhostPositionStep))};
        pose.rotation = {static_cast<float>(last[3] / kGhostRotationScale),
                         static_cast<float>(last[4] / kGhostRotationScale),
                         static_cast<float>(last[5] / kGhostRotationScale),
                         static_cast<float>(last[6] / kGhostRotationScale)};
        track.poses.push_back(pose);
    }
    // Bytes left over after the last pose are refused as well as missing ones.
    if (!in.ok || in.at != body) {
        why = "damaged (cut short)";
        return std::nullopt;
    }
    return track;
}

}  // namespace hw
