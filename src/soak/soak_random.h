#pragma once
// The soak's dice: a small seeded generator whose draws are the same on every platform and build.

#include <cstdint>

namespace hw {

/// Mixes `value` into a well-spread 64-bit number (SplitMix64's finaliser); used to derive the seed
/// of a world and of each of its lives from the soak seed.
constexpr std::uint64_t mix_seed(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

/// A SplitMix64 stream. Unlike the standard distributions, every draw is defined here, so a seed
/// plays the same game with any standard library.
class SoakRandom {
public:
    explicit SoakRandom(std::uint64_t seed) : state_(seed) {}

    /// The next raw 64-bit draw.
    std::uint64_t next() {
        state_ += 0x9e3779b97f4a7c15ULL;
        std::uint64_t value = state_;
        value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
        value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
        return value ^ (value >> 31);
    }
    /// A whole number in [0, count); 0 when count is 0 (the modulo bias is far below anything a soak sees).
    std::uint64_t below(std::uint64_t count) {
        if (count == 0) return 0;
        return next() % count;
    }
    /// A number in [low, high).
    double between(double low, double high) {
        const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;
        return low + (high - low) * unit;
    }
    /// True with probability `chance` (0..1).
    bool chance(double chance) { return between(0.0, 1.0) < chance; }

private:
    std::uint64_t state_;
};

}  // namespace hw
