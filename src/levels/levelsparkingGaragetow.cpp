/*
 * Connects the buttons of a parking menu to parking::start_level(), each with its own level number
 * taken from its place in the table.
 */
#include "levels/levelsparkingGaragetow.h"

#include <cstddef>

#include "levels/parking_start.h"
#include "platform/world.h"

namespace hw {
namespace {

/// Start buttons of parking levels 2 to 10, in level order.
constexpr Ref<Button> levelsparkingGaragetow::*kStartButtons[] = {
    &levelsparkingGaragetow::b2, &levelsparkingGaragetow::b3, &levelsparkingGaragetow::b4,
    &levelsparkingGaragetow::b5, &levelsparkingGaragetow::b6, &levelsparkingGaragetow::b7,
    &levelsparkingGaragetow::b8, &levelsparkingGaragetow::b9, &levelsparkingGaragetow::b10};
constexpr int kFirstButtonLevel = 2;

}  // namespace

void levelsparkingGaragetow::start() {
    for (std::size_t i = 0; i < std::size(kStartButtons); ++i) {
        // Index 0 gives level 2 and index 8 gives level 10, so a button added out of order would
        // start the wrong level.
        const int level = kFirstButtonLevel + static_cast<int>(i);
        (this->*kStartButtons[i])->add_listener(*this, [this, level] {
            parking::start_level(world(), level, loading);
        });
    }
}

}  // namespace hw
