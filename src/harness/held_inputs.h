#pragma once
// The player's hands: several inputs held at once, some only for one command, some until released.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/player_actions.h"

namespace hw {

/// One input of a chord with the value it is held at (axes: -1..1; others 1).
struct ChordInput {
    HeldInput input;
    float value = 1.0f;
    std::string text;  ///< as the console writes it back ("W", "axis:Vertical=0.5")
};

/// Reads inputs joined by '+' ("W+D", "axis:Vertical=1+axis:Horizontal=-0.5"); an axis may carry
/// its value after '=' (default 1). The same input twice, an empty part or a value outside -1..1
/// is refused: nothing is returned and `error` says why.
std::optional<std::vector<ChordInput>> parse_chord(std::string_view text, const InputSettings& settings,
                                                   std::string& error);

/// True when two inputs name the same key, axis, button or mouse button.
bool same_input(const HeldInput& a, const HeldInput& b);

/// The inputs held across commands (`press` until `release`) and those held for one command
/// (`hold`): when a command's hold ends, what `press` holds is given back as it was. Owned by the
/// console; the input service must outlive it.
class Hands {
public:
    /// Holds `chord` until released; an input already held takes the new value.
    void press(InputService& input, const std::vector<ChordInput>& chord);
    /// Lets go of the inputs of `chord` that are held; returns those that were not.
    std::vector<std::string> release(InputService& input, const std::vector<ChordInput>& chord);
    /// Lets go of everything pressed.
    void release_all(InputService& input);
    /// Holds `chord` on top of what is pressed, for one command.
    void hold_for_command(InputService& input, const std::vector<ChordInput>& chord);
    /// Ends a command's hold: inputs only it held are let go, pressed ones get their value back.
    void end_command_hold(InputService& input, const std::vector<ChordInput>& chord);
    /// Presses again what `press` holds (after the autopilot gave its controls back).
    void restore(InputService& input) const;
    /// What is held across commands, in the order pressed ("W, axis:Horizontal=-0.5").
    std::string describe() const;
    /// True when nothing is pressed.
    bool empty() const { return pressed_.empty(); }
    /// True when `input` is pressed (held across commands).
    bool holds(const HeldInput& input) const { return pressed(input) != nullptr; }

private:
    const ChordInput* pressed(const HeldInput& input) const;

    std::vector<ChordInput> pressed_;
};

}  // namespace hw
