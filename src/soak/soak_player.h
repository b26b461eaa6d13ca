#pragma once
// The random player of soak runs: picks what a restless player does next, as one console line.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world.h"
#include "soak/soak_random.h"

namespace hw {

class SoakPlayer;

/// One kind of thing the random player does. `make` writes the console line for the world as it
/// is now, or "" when the action makes no sense now (no button to click, no car to drive). An
/// action whose `sample` line the console does not accept is left out for the whole world: the
/// touch and multi-key commands join in once the console knows them.
struct SoakAction {
    std::string_view name;
    int weight = 1;
    std::string_view sample;  ///< a line the console must accept for the action to be used ("": always)
    std::string (*make)(SoakPlayer& player, World& world);
};

/// Every action of the random player, with its weight.
const std::vector<SoakAction>& soak_actions();

/// Picks the random player's next console line from the action table. Reads the world (which
/// buttons are up, whether a car and a course are there) but acts only through the lines it
/// returns, so a recorded game replays from its lines alone. One per life of a soak world.
class SoakPlayer {
public:
    /// A player drawing from `seed`; `accepts` tells whether the console would run a line (used
    /// to leave out actions whose commands the console does not have); `quit_buttons` (may be
    /// null; must outlive the player) names buttons that quit the game.
    SoakPlayer(std::uint64_t seed, const std::function<bool(std::string_view)>& accepts,
               const std::set<std::string>* quit_buttons = nullptr);

    /// Chance that a click may pick a button known to quit the game: the main menu's exit ends a
    /// life at once, so it is pressed now and then instead of one time in a few dozen clicks.
    static constexpr double kQuitButtonChance = 0.1;
    /// Chance that a life's player saves up: it clicks no button that spends coins but those of a
    /// big purchase (kBigPurchase or more: the dearest cars, every parking level) once it has the
    /// price, and half its clicks go to buttons that earn coins (rewarded videos, one-time rewards).
    static constexpr double kSavingChance = 0.4;
    static constexpr std::int32_t kBigPurchase = 10000;
    /// True when this life's player saves up for the big purchases.
    bool saving() const { return saving_; }
    /// True when a click on the button at `path` quit the game in an earlier life of this world.
    bool quits_the_game(const std::string& path) const;

    /// The next line to play.
    std::string next(World& world);
    /// Names of the actions in use (the others were refused by the console).
    std::vector<std::string> actions_in_use() const;

    /// The player's dice, for the actions.
    SoakRandom& random() { return random_; }
    /// Inputs held by `press` and not yet released (key names, "axis:NAME"), for the actions.
    std::set<std::string>& pressed() { return pressed_; }
    /// A number of seconds written as a console line writes it (two decimals).
    static std::string seconds(double value);

private:
    SoakRandom random_;
    std::vector<const SoakAction*> actions_;
    int total_weight_ = 0;
    const std::set<std::string>* quit_buttons_ = nullptr;
    std::set<std::string> pressed_;
    bool saving_ = false;
};

/// Path of the object the game treats as the player's car (active, tagged "Player", with a body)
/// when the console can name it unambiguously; "" when there is none.
std::string player_car_path(World& world);

}  // namespace hw
