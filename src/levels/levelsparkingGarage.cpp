/*
 * Runs a parking menu whose levels can be locked, bought together and started. start() first
 * matches the locks to the stored keys, then connects the buttons, and from there the work happens
 * in click handlers. A level button leads to parking::start_level(), while BbyCoin leads to
 * buy_all(). Both tables are walked by index, so entry order alone ties an object to its level.
 */
#include "levels/levelsparkingGarage.h"

#include <cstddef>

#include "levels/parking_start.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

/// Locks of parking levels 2 to 10, in level order.
constexpr ObjectRef levelsparkingGarage::*kLocks[] = {
    &levelsparkingGarage::lock2, &levelsparkingGarage::lock3, &levelsparkingGarage::lock4,
    &levelsparkingGarage::lock5, &levelsparkingGarage::lock6, &levelsparkingGarage::lock7,
    &levelsparkingGarage::lock8, &levelsparkingGarage::lock9, &levelsparkingGarage::lock10};
/// Start buttons of parking levels 1 to 10, in level order.
constexpr Ref<Button> levelsparkingGarage::*kStartButtons[] = {
    &levelsparkingGarage::b1, &levelsparkingGarage::b2, &levelsparkingGarage::b3, &levelsparkingGarage::b4,
    &levelsparkingGarage::b5, &levelsparkingGarage::b6, &levelsparkingGarage::b7, &levelsparkingGarage::b8,
    &levelsparkingGarage::b9, &levelsparkingGarage::b10};

}  // namespace

void levelsparkingGarage::start() {
    PreferenceStore& prefs = world().prefs();
    for (std::size_t i = 0; i < std::size(kLocks); ++i) {
        // Level 1 has no lock, hence the extra 1: index 0 is level 2 and index 8 is level 10.
        const int level = progress::kFirstParkingLevel + 1 + static_cast<int>(i);
        if (progress::is_unlocked(prefs, progress::parking_key(level))) (this->*kLocks[i])->set_active(false);
    }
    if (progress::text_flag(prefs, progress::kAllParkingBoughtKey)) lockAll->set_active(false);

    BbyCoin->add_listener(*this, &levelsparkingGarage::buy_all);
    for (std::size_t i = 0; i < std::size(kStartButtons); ++i) {
        // Captured by value below, so each handler keeps its own level after the loop ends.
        const int level = progress::kFirstParkingLevel + static_cast<int>(i);
        (this->*kStartButtons[i])->add_listener(*this, [this, level] {
            parking::start_level(world(), level, loading);
        });
    }
}

void levelsparkingGarage::buy_all() {
    if (!progress::try_buy_all_parking(world().prefs())) {
        notmany->set_active(true);
        locknot->set_active(false);
        return;
    }
    lockAll->set_active(false);
    locknot->set_active(false);
}

}  // namespace hw
