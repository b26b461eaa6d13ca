// Holding keys, axes and buttons for the console.

#include "harness/player_actions.h"

#include <cctype>
#include <charconv>

#include "platform/enum_names.h"

namespace hw {

namespace {

// Compares without regard to case. The length test keeps the index inside both views, and the
// casts matter because tolower is undefined for negative char values.
bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// kNone is skipped so that its name cannot be typed as a key; the first match in the table wins.
std::optional<KeyCode> key_named(std::string_view name) {
    for (const auto& [key, key_name] : EnumNames<KeyCode>::values)
        if (key != KeyCode::kNone && same_letters(key_name, name)) return key;
    return std::nullopt;
}

// Joins the names with ", " for error messages, putting the separator before each name but the
// first; no bindings give an empty string.
template <class Bindings>
std::string names_of(const Bindings& bindings) {
    std::string names;
    for (const auto& binding : bindings)
        names += (names.empty() ? "" : ", ") + binding.name;
    return names;
}

constexpr std::string_view kExpectedInputs = "a key such as W or Space, axis:NAME, button:NAME or mouse:0..2";

}  // namespace

InputService* input_service(const World& world) {
    return world.service<InputService>();
}

// Text without a colon is a key; otherwise the part before the colon picks the kind. Keys match in
// either case, so "w" finds W, but prefixes, axis names and button names must match exactly.
// `error` is written only when nullopt is returned.
std::optional<HeldInput> parse_held_input(std::string_view text, const InputSettings& settings,
                                          std::string& error) {
    HeldInput held;
    // Only the first colon splits the text, so a binding's name may itself contain colons.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        std::optional<KeyCode> key = key_named(text);
        if (!key) {
            error = "unknown input \"" + std::string(text) + "\" (" + std::string(kExpectedInputs) + ")";
            return std::nullopt;
        }
        held.key = *key;
        return held;
    }
    const std::string_view kind = text.substr(0, colon);
    const std::string_view name = text.substr(colon + 1);
    if (kind == "axis") {
        held.kind = HeldInput::Kind::kAxis;
        for (const AxisBinding& axis : settings.axes)
            if (axis.name == name) {
                held.name = axis.name;
                return held;
            }
        error = "unknown axis \"" + std::string(name) + "\" (one of " + names_of(settings.axes) + ")";
        return std::nullopt;
    }
    if (kind == "button") {
        held.kind = HeldInput::Kind::kButton;
        for (const ButtonBinding& button : settings.buttons)
            if (button.name == name) {
                held.name = button.name;
                return held;
            }
        error = "unknown button \"" + std::string(name) + "\" (one of " + names_of(settings.buttons) + ")";
        return std::nullopt;
    }
    if (kind == "mouse") {
        held.kind = HeldInput::Kind::kMouse;
        // Starts out of range, and from_chars leaves it untouched when there is no number to read.
        int button = -1;
        const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), button);
        // The end test demands that the whole name was a number: "1x" parses as 1 but stops at the
        // x and is refused. An empty name fails in from_chars, and "3" or "-1" parse but fall
        // outside 0 to 2.
        if (failure == std::errc() && end == name.data() + name.size() && button >= 0 && button <= 2) {
            held.mouse_button = button;
            return held;
        }
        error = "unknown mouse button \"" + std::string(name) + "\" (0 left, 1 right, 2 middle)";
        return std::nullopt;
    }
    // A colon with an unknown prefix ends here, even if a valid key name follows it.
    error = "unknown input \"" + std::string(text) + "\" (" + std::string(kExpectedInputs) + ")";
    return std::nullopt;
}

// `value` matters only for an axis; keys and buttons are simply down until release_input is called
// with the same held input.
void press_input(InputService& input, const HeldInput& held, float value) {
    switch (held.kind) {
        case HeldInput::Kind::kKey:
            input.press_key(held.key);
            break;
        case HeldInput::Kind::kAxis:
            input.set_axis(held.name, value);
            break;
        case HeldInput::Kind::kButton:
            input.press_button(held.name);
            break;
        case HeldInput::Kind::kMouse:
            input.press_mouse_button(held.mouse_button);
            break;
    }
}

void release_input(InputService& input, const HeldInput& held) {
    switch (held.kind) {
        case HeldInput::Kind::kKey:
            input.release_key(held.key);
            break;
        case HeldInput::Kind::kAxis:
            // The axis is released by name rather than set to zero, so the value given to
            // press_input is not needed here.
            input.release_axis(held.name);
            break;
        case HeldInput::Kind::kButton:
            input.release_button(held.name);
            break;
        case HeldInput::Kind::kMouse:
            input.release_mouse_button(held.mouse_button);
            break;
    }
}

}  // namespace hw
