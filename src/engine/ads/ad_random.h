#pragma once
// The simulated ad network's random draws: the same seed gives the same draws on every platform.

#include <cstdint>
#include <random>
#include <string>

namespace hw {

/// Seeded draws for the simulated network. std::mt19937_64 is specified bit for bit; the
/// standard distributions are not, so the conversions to shares and ids are done here.
class AdRandom {
public:
    explicit AdRandom(std::uint64_t seed) : engine_(seed) {}

    /// A share in [0, 1).
    double share() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    /// True with probability `rate` (0 never, 1 always).
    bool chance(double rate) { return share() < rate; }
    /// A number in [low, high] (low when high <= low).
    double between(double low, double high) { return high <= low ? low : low + (high - low) * share(); }
    /// A fresh id of 32 hexadecimal digits grouped 8-4-4-4-12.
    std::string id() {
        static constexpr char kDigits[] = "0123456789abcdef";
        const std::uint64_t halves[2] = {engine_(), engine_()};
        std::string text;
        for (int i = 0; i < 32; ++i) {
            if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
            text += kDigits[(halves[i / 16] >> (4 * (i % 16))) & 0xF];
        }
        return text;
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace hw
