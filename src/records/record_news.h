#pragma once
// What the records tell the player as lines: splits, finishes, new records, trials, skipped ghosts.

#include <string>
#include <utility>
#include <vector>

#include "platform/world.h"

namespace hw {

/// A world service holding the records' news lines until a narrator takes them; without one they
/// pile up only to `kMostHeld` lines. Main thread only.
class RecordNews final : public WorldService {
public:
    static constexpr std::size_t kMostHeld = 256;

    /// Adds a line ("split Checkpoint 1 12.34 s (-0.84 s ahead)").
    void add(std::string line) {
        if (lines_.size() < kMostHeld) lines_.push_back(std::move(line));
    }
    /// The lines added since the last take, oldest first.
    std::vector<std::string> take() { return std::exchange(lines_, {}); }

    /// The world's news service, added on first use.
    static RecordNews& of(World& world) {
        if (RecordNews* news = world.service<RecordNews>()) return *news;
        return world.add_service(std::make_unique<RecordNews>());
    }

private:
    std::vector<std::string> lines_;
};

}  // namespace hw
