// Shrinking a failing console script to the fewest lines that still fail the same way.

#include "soak/soak_shrink.h"

#include <chrono>

#include "harness/command_line_parse.h"

namespace hw {

// Works on a shrinking copy, `current`: lines without words go first, then chunks are cut from the
// end towards the start. A cut stays only if `still_fails` accepts the shorter script, so the
// result still fails even when the budget runs out midway.
std::vector<std::string> shrink_lines(const std::vector<std::string>& lines,
                                      const std::function<bool(const std::vector<std::string>&)>& still_fails,
                                      const ShrinkBudget& budget, int* tries) {
    const auto started = std::chrono::steady_clock::now();
    int used = 0;
    const auto can_try = [&] {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
        return used < budget.tries && spent.count() < budget.wall_seconds;
    };
    const auto attempt = [&](const std::vector<std::string>& candidate) {
        ++used;
        return still_fails(candidate);
    };

    std::vector<std::string> current;
    for (const std::string& line : lines) {
        const CommandLine parsed = parse_command_line(line);
        // A line that does not parse is kept, since it may be part of the failure.
        if (!parsed.ok() || !parsed.words.empty()) current.push_back(line);
    }
    // With nothing stripped there is nothing to test. If the stripped script passes or the budget
    // is spent, the full input comes back.
    if (current.size() != lines.size() && !(can_try() && attempt(current))) current = lines;

    std::size_t parts = 2;
    while (current.size() >= 2 && can_try()) {
        // Rounds up, so 5 lines in 2 parts give chunks of 3 and 2.
        const std::size_t chunk = (current.size() + parts - 1) / parts;
        bool dropped = false;
        for (std::size_t start = current.size(); start > 0 && can_try();) {
            const std::size_t begin = start > chunk ? start - chunk : 0;
            std::vector<std::string> candidate(current.begin(),
                                               current.begin() + static_cast<std::ptrdiff_t>(begin));
            candidate.insert(candidate.end(), current.begin() + static_cast<std::ptrdiff_t>(start),
                             current.end());
            // An empty candidate, left when one chunk spans the whole script, is never replayed.
            if (!candidate.empty() && attempt(candidate)) {
                current = std::move(candidate);
                dropped = true;
                // Lines before `begin` have not moved, so the walk goes on from there.
                start = std::min(begin, current.size());
            } else {
                start = begin;
            }
        }
        if (dropped) {
            // One part fewer keeps the chunk size about the same: 8 lines in 4 parts lose a chunk
            // of 2, and 6 lines in 3 parts again give 2.
            parts = std::max<std::size_t>(parts - 1, 2);
        } else {
            // Single lines were the finest cut, so there is nothing smaller to try.
            if (chunk <= 1) break;
            parts = std::min(parts * 2, current.size());
        }
    }
    if (tries) *tries = used;
    return current;
}

}  // namespace hw
