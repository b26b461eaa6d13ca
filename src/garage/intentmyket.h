#pragma once
// The store-rating link: opens the game's page in Bazaar or Myket through the Android bridge.

#include <array>
#include <string_view>
#include <utility>

#include "platform/enum_names.h"
#include "platform/script.h"

namespace hw {

/// The store a rating control opens.
enum class whereRate {
    bazar = 0,  ///< Bazaar
    myket = 1,  ///< Myket
};

template <>
struct EnumNames<whereRate> {
    static constexpr std::array<std::pair<whereRate, std::string_view>, 2> values{
        {{whereRate::bazar, "bazar"}, {whereRate::myket, "myket"}}};
};

/// Builds an Android intent for the game's page in the chosen store and starts it from the game's
/// activity: Myket's comment page, or Bazaar's details page limited to the Bazaar app. Any failure
/// (no bridge, the store app missing) ends in the one log line "bazaar or myket nasb nist!".
class intentmyket final : public Script {
public:
    whereRate whereRateing = whereRate::bazar;  ///< the store this control opens

    /// Opens the store page; bound to a control by the scene author. Never throws.
    void getRateToGame();

    /// The operation a control binds to.
    template <class O>
    static void operations(O& o) {
        o("getRateToGame", &intentmyket::getRateToGame);
    }

    template <class V>
    void fields(V& v) {
        v("whereRateing", whereRateing);
    }
};

}  // namespace hw
