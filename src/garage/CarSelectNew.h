#pragma once
// The garage's car browser: shows one car at a time, its price and whether it is owned, and buys it.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/text.h"

namespace hw {

/// Browses the garage's cars on the display spot without wrap-around, storing the car shown as
/// the selection ("CarID") on every step, owned or not; buys the car shown for its price when the
/// balance allows; keeps the two coin labels fresh (the first at once after a purchase, both every
/// 2 s). The browse and purchase operations are bound to the garage's controls by the scene author.
class CarSelectNew final : public Script {
public:
    std::vector<ObjectRef> cars;  ///< car templates by car index, each root tagged "Player"
    ObjectRef point;              ///< display spot: position and rotation of the car shown
    std::vector<int> Values;      ///< price in coins by car index
    ObjectRef Lock;               ///< lock sign, shown for a car not owned
    ObjectRef Shop;               ///< panel shown when a purchase lacks coins
    ObjectRef asli;               ///< main garage screen, hidden when Shop is shown
    ObjectRef select;             ///< control shown for an owned car
    ObjectRef playlock;           ///< control shown for a car not owned
    ObjectRef upgradet;           ///< control shown for an owned car
    ObjectRef changecolor;        ///< colour control, hidden for a car not owned
    int ID = 0;                   ///< index of the car shown
    Ref<Text> AllScore;           ///< first coin label
    Ref<Text> AllScore2;          ///< second coin label
    Ref<Text> CarValue;           ///< price of the car shown

    /// Schedules the coin labels, shows the stored selection and its price and state.
    void start();

    /// Shows the next car (the last one stays), stores it as the selection.
    void NextCar();
    /// Shows the previous car (car 0 stays), stores it as the selection.
    void PrevCar();
    /// Buys the car shown: charges its price when the balance is at least the price, else shows
    /// the short of coins panel. Charges on every call, owned or not.
    void SelectCar();
    /// Flips the active flag of `tem` (the garage's panels).
    void ToggleObject(ObjectRef tem);
    /// Sets both coin labels to the stored balance; called 1 s after start, then every 2 s.
    void scoreb();

    /// The operations the garage's controls bind to.
    template <class O>
    static void operations(O& o) {
        o("NextCar", &CarSelectNew::NextCar);
        o("PrevCar", &CarSelectNew::PrevCar);
        o("SelectCar", &CarSelectNew::SelectCar);
        o("ToggleObject", &CarSelectNew::ToggleObject);
    }

    template <class V>
    void fields(V& v) {
        v("cars", cars);
        v("point", point);
        v("Values", Values);
        v("Lock", Lock);
        v("Shop", Shop);
        v("asli", asli);
        v("select", select);
        v("playlock", playlock);
        v("upgradet", upgradet);
        v("changecolor", changecolor);
        v("ID", ID);
        v("AllScore", AllScore);
        v("AllScore2", AllScore2);
        v("CarValue", CarValue);
    }

private:
    void browse_to(int id);
    void show_car();
    void show_ownership();
    void show_price();
    void owned_state();
    void locked_state();
    void short_of_coins_state();
    std::optional<std::int32_t> price_of_shown() const;
    int car_count() const { return static_cast<int>(cars.size()); }

    bool warned_index_ = false;
};

}  // namespace hw
