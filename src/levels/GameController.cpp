/*
 * Keeps a running score that stops at the limits of int.
 */
#include "levels/GameController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hw {

void GameController::start() {
    AllScore = 0;
}

void GameController::AddScore(int newScoreValue) {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    // Added in 64 bits because int overflow is undefined: with a 32-bit int, 2147483647 + 1 gives
    // 2147483648 here and is clamped to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(AllScore) + newScoreValue;
    AllScore = static_cast<int>(std::clamp(sum, kMin, kMax));
}

}  // namespace hw
