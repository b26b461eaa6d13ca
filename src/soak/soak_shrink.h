#pragma once
// Shrinking a failing console script to the fewest lines that still fail the same way.

#include <functional>
#include <string>
#include <vector>

namespace hw {

/// Limits of one shrink.
struct ShrinkBudget {
    int tries = 200;           ///< replays at most
    double wall_seconds = 90;  ///< wall time at most (checked between replays)
};

/// Delta debugging over lines: repeatedly drops chunks (halves, quarters, ... single lines) while
/// `still_fails` says the shorter script fails as the original did; comment lines go first.
/// Returns the smallest script found (the input itself when nothing could go); `tries` gets the
/// number of replays made. `still_fails` is never called with the input itself.
std::vector<std::string> shrink_lines(const std::vector<std::string>& lines,
                                      const std::function<bool(const std::vector<std::string>&)>& still_fails,
                                      const ShrinkBudget& budget, int* tries = nullptr);

}  // namespace hw
