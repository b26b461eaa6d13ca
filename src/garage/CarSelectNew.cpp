/*
 * Drives the garage display from one index, ID, and the stored preferences. Each browse step goes
 * through browse_to, which stores the new selection, swaps the displayed copy and refreshes
 * ownership and price. A purchase reads the price for the same ID, then either charges the coins
 * and marks the car owned or opens the shop panel. Ownership and balance live in the preferences,
 * so they are read again when needed.
 */
#include "garage/CarSelectNew.h"

#include <string>

#include "garage/car_index.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {

namespace {

/// Tag of the car copy on the display spot.
constexpr std::string_view kShownCarTag = "Player";

}  // namespace

void CarSelectNew::start() {
    invoke_repeating(&CarSelectNew::scoreb, 1.0f, 2.0f);
    const int usable = garage::usable_car_index(
        world().log(), "CarSelectNew", progress::selected_car(world().prefs()), cars.size(), warned_index_);
    // A negative result falls back to index 0; with an empty car list, show_car and price_of_shown
    // then do nothing.
    ID = usable < 0 ? 0 : usable;
    show_car();
    show_price();
    show_ownership();
}

void CarSelectNew::NextCar() {
    // At the last car ID is passed unchanged, so the same car is stored and rebuilt. With no cars
    // the limit is -1 and ID also stays.
    browse_to(ID < car_count() - 1 ? ID + 1 : ID);
}

void CarSelectNew::PrevCar() {
    browse_to(ID > 0 ? ID - 1 : ID);
}

void CarSelectNew::SelectCar() {
    const std::optional<std::int32_t> price = price_of_shown();
    if (!price) return;
    // A negative price would pass the balance check, and charging it would add coins.
    if (*price < 0) {
        world().log().warning("CarSelectNew: car " + std::to_string(ID) + " has a negative price " +
                              std::to_string(*price) + "; it is not sold");
        return;
    }
    PreferenceStore& prefs = world().prefs();
    if (progress::coins(prefs) < *price) {
        short_of_coins_state();
        return;
    }
    progress::mark_owned(prefs, ID);
    // The price is added negated: 500 coins and a price of 300 leave 200.
    const std::int32_t balance = progress::add_coins(prefs, -*price);
    owned_state();
    AllScore->set_text(std::to_string(balance));
}

void CarSelectNew::ToggleObject(ObjectRef tem) {
    tem->set_active(!tem->active_self());
}

void CarSelectNew::scoreb() {
    const std::string balance = std::to_string(progress::coins(world().prefs()));
    AllScore->set_text(balance);
    AllScore2->set_text(balance);
}

void CarSelectNew::browse_to(int id) {
    ID = id;
    progress::select_car(world().prefs(), ID);
    // Runs before show_car, since the new copy carries the same tag. Copies already awaiting
    // removal are skipped, so a second step before they are gone still removes the current car.
    for (GameObject* shown : world().find_all_with_tag(kShownCarTag)) {
        if (shown->removal_pending()) continue;
        world().destroy(*shown);
        break;
    }
    show_car();
    show_ownership();
    show_price();
}

void CarSelectNew::show_car() {
    if (ID < 0 || ID >= car_count()) return;
    world().instantiate(cars[static_cast<std::size_t>(ID)], point->position(), point->rotation());
}

void CarSelectNew::show_ownership() {
    if (progress::is_owned(world().prefs(), ID))
        owned_state();
    else
        locked_state();
}

void CarSelectNew::show_price() {
    if (const std::optional<std::int32_t> price = price_of_shown())
        CarValue->set_text(*price == 0 ? std::string("Free") : std::to_string(*price));
}

void CarSelectNew::owned_state() {
    Lock->set_active(false);
    select->set_active(true);
    playlock->set_active(false);
    upgradet->set_active(true);
}

void CarSelectNew::locked_state() {
    Lock->set_active(true);
    select->set_active(false);
    playlock->set_active(true);
    upgradet->set_active(false);
    changecolor->set_active(false);
}

void CarSelectNew::short_of_coins_state() {
    select->set_active(false);
    playlock->set_active(true);
    upgradet->set_active(false);
    changecolor->set_active(false);
    Shop->set_active(true);
    asli->set_active(false);
}

// Gives no value for an ID outside the car list, silently, or for a car beyond the end of the
// price list, with a warning: with five cars and three prices, ID 3 warns.
std::optional<std::int32_t> CarSelectNew::price_of_shown() const {
    if (ID < 0 || ID >= car_count()) return std::nullopt;
    if (static_cast<std::size_t>(ID) >= Values.size()) {
        world().log().warning("CarSelectNew: car " + std::to_string(ID) +
                              " has no price (the price list has " + std::to_string(Values.size()) +
                              " entries)");
        return std::nullopt;
    }
    return Values[static_cast<std::size_t>(ID)];
}

}  // namespace hw
