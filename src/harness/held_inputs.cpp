// Several inputs held at once.

#include "harness/held_inputs.h"

#include <cmath>
#include <cstdlib>

#include "harness/interface_view.h"

namespace hw {

namespace {

// Axis text is rebuilt from the parsed name and value, so a value left to its default still shows.
// Other inputs keep the spelling that was typed.
std::string input_text(const ChordInput& chord_input, std::string_view written) {
    if (chord_input.input.kind != HeldInput::Kind::kAxis) return std::string(written);
    return "axis:" + chord_input.input.name + "=" + format_number(chord_input.value);
}

}  // namespace

// Identity ignores the value: one axis at 1 and at -1 is the same input. Parsing, pressing and
// releasing all rely on this to keep one entry per input.
bool same_input(const HeldInput& a, const HeldInput& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case HeldInput::Kind::kKey:
            return a.key == b.key;
        case HeldInput::Kind::kMouse:
            return a.mouse_button == b.mouse_button;
        case HeldInput::Kind::kAxis:
        case HeldInput::Kind::kButton:
            return a.name == b.name;
    }
    return false;
}

// Splits the text at each plus sign and returns every input or none: the first bad part sets the
// error and ends the parse. For "W+D" the first pass takes "W" and moves to index 2, where no
// further plus is found, so "D" is the last part.
std::optional<std::vector<ChordInput>> parse_chord(std::string_view text, const InputSettings& settings,
                                                   std::string& error) {
    std::vector<ChordInput> chord;
    std::size_t at = 0;
    for (;;) {
        const std::size_t plus = text.find('+', at);
        const std::string_view part = text.substr(at, plus == std::string_view::npos ? text.npos : plus - at);
        // Catches empty text as well as a leading, trailing or doubled plus. As plus always
        // separates, a value cannot carry one: in "=+0.5" the value before the plus is empty and
        // is refused below.
        if (part.empty()) {
            error = "empty input in \"" + std::string(text) + "\" (join inputs with +, as in W+D)";
            return std::nullopt;
        }
        ChordInput entry;
        std::string_view name = part;
        const std::size_t equals = part.find('=');
        if (equals != std::string_view::npos) name = part.substr(0, equals);
        std::optional<HeldInput> input = parse_held_input(name, settings, error);
        if (!input) return std::nullopt;
        entry.input = *input;
        if (equals != std::string_view::npos) {
            const std::string value_text(part.substr(equals + 1));
            if (input->kind != HeldInput::Kind::kAxis) {
                error = "only an axis takes a value, got \"" + std::string(part) + "\"";
                return std::nullopt;
            }
            char* end = nullptr;
            const double value = std::strtod(value_text.c_str(), &end);
            // The empty check is needed because strtod stops at the end of an empty string, which
            // looks like a full read. The end check refuses trailing text such as "1x", and the
            // negated comparisons also refuse NaN, which fails every comparison.
            if (value_text.empty() || end != value_text.c_str() + value_text.size() || !(value >= -1.0) ||
                !(value <= 1.0)) {
                error = "the value of " + std::string(name) + " must be a number from -1 to 1, got \"" +
                        value_text + "\"";
                return std::nullopt;
            }
            entry.value = static_cast<float>(value);
        }
        // Compares parsed inputs, not spelling, so an axis named twice with different values is
        // refused too.
        for (const ChordInput& earlier : chord)
            if (same_input(earlier.input, entry.input)) {
                error = "\"" + std::string(name) + "\" is named twice in \"" + std::string(text) + "\"";
                return std::nullopt;
            }
        entry.text = input_text(entry, name);
        chord.push_back(std::move(entry));
        if (plus == std::string_view::npos) break;
        at = plus + 1;
    }
    return chord;
}

// The result points into the held list, so it must not be kept across a press or release.
const ChordInput* Hands::pressed(const HeldInput& input) const {
    for (const ChordInput& held : pressed_)
        if (same_input(held.input, input)) return &held;
    return nullptr;
}

// Adds the chord to the lasting holds. An input already held has its entry overwritten, not added
// again, so its newest value is the one later restored, and it is still sent to the input service.
void Hands::press(InputService& input, const std::vector<ChordInput>& chord) {
    for (const ChordInput& entry : chord) {
        bool replaced = false;
        for (ChordInput& held : pressed_)
            if (same_input(held.input, entry.input)) {
                held = entry;
                replaced = true;
            }
        if (!replaced) pressed_.push_back(entry);
        press_input(input, entry.input, entry.value);
    }
}

// Releases what is held and returns the texts of the inputs that were not, leaving it to the
// caller to report them.
std::vector<std::string> Hands::release(InputService& input, const std::vector<ChordInput>& chord) {
    std::vector<std::string> not_held;
    for (const ChordInput& entry : chord) {
        bool found = false;
        for (auto it = pressed_.begin(); it != pressed_.end(); ++it)
            if (same_input(it->input, entry.input)) {
                // Released before the erase, which destroys the entry being read. The loop then
                // stops because the iterator is no longer valid.
                release_input(input, it->input);
                pressed_.erase(it);
                found = true;
                break;
            }
        if (!found) not_held.push_back(entry.text);
    }
    return not_held;
}

void Hands::release_all(InputService& input) {
    for (const ChordInput& held : pressed_)
        release_input(input, held.input);
    pressed_.clear();
}

// Presses a chord for one command without recording it in the lasting holds. Keys and buttons
// already held are left alone, but an axis is always sent, since the command may want another
// value.
void Hands::hold_for_command(InputService& input, const std::vector<ChordInput>& chord) {
    for (const ChordInput& entry : chord)
        if (!pressed(entry.input) || entry.input.kind == HeldInput::Kind::kAxis)
            press_input(input, entry.input, entry.value);
}

// Undoes hold_for_command and expects the same chord. Inputs in the lasting holds stay down, and a
// held axis returns to its own value: held at 1 and commanded to 0.5, it goes back to 1. The rest
// are released.
void Hands::end_command_hold(InputService& input, const std::vector<ChordInput>& chord) {
    for (const ChordInput& entry : chord) {
        if (const ChordInput* held = pressed(entry.input)) {
            if (held->input.kind == HeldInput::Kind::kAxis) press_input(input, held->input, held->value);
            continue;
        }
        release_input(input, entry.input);
    }
}

// Sends every lasting hold to the input service again with its recorded value; the list itself
// does not change.
void Hands::restore(InputService& input) const {
    for (const ChordInput& held : pressed_)
        press_input(input, held.input, held.value);
}

// Lists the holds in the order they were first pressed, or gives an empty string when nothing is
// held.
std::string Hands::describe() const {
    std::string text;
    for (const ChordInput& held : pressed_)
        text += (text.empty() ? "" : ", ") + held.text;
    return text;
}

}  // namespace hw
