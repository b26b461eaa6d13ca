#pragma once
// What the console does with the player's hands: holding keys, axes and buttons.

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input_service.h"
#include "platform/input.h"
#include "platform/world.h"

namespace hw {

/// One input the console can hold down: a key ("W", "Space", any case), an axis ("axis:Vertical"),
/// a named button ("button:Jump") or a mouse button ("mouse:0").
struct HeldInput {
    enum class Kind { kKey, kAxis, kButton, kMouse };
    Kind kind = Kind::kKey;
    KeyCode key = KeyCode::kNone;  ///< for kKey
    std::string name;              ///< axis or button name
    int mouse_button = 0;          ///< for kMouse, 0..2
};

/// The world's input service (registered under the platform's Input), or nullptr.
InputService* input_service(const World& world);

/// Reads an input as the console writes it, checking axis and button names against `settings`.
/// Returns nothing and sets `error` to one line saying why and what was expected.
std::optional<HeldInput> parse_held_input(std::string_view text, const InputSettings& settings,
                                          std::string& error);

/// Queues holding `input` (an axis at `value`, -1..1; the value is ignored for the others).
void press_input(InputService& input, const HeldInput& input_held, float value);
/// Queues letting `input` go.
void release_input(InputService& input, const HeldInput& input_held);

}  // namespace hw
