// SDL key codes to the game's key codes.

#include "engine/window/sdl_keys.h"

namespace hw::window {

// Maps an SDL key to the game's code in three steps: letters and F1 to F12 by range, the named
// keys through the switch, and what is left of ASCII by a plain cast. The order matters little, as
// the steps cover separate codes, but the function key range relies on both numberings running
// without gaps.
std::optional<KeyCode> key_code_for(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(key);
    // Carries the distance from F1 over to the game's numbering: F5 lies 4 past SDLK_F1, so it
    // becomes kF1 + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::kF1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_UP:
            return KeyCode::kUpArrow;
        case SDLK_DOWN:
            return KeyCode::kDownArrow;
        case SDLK_RIGHT:
            return KeyCode::kRightArrow;
        case SDLK_LEFT:
            return KeyCode::kLeftArrow;
        case SDLK_INSERT:
            return KeyCode::kInsert;
        case SDLK_HOME:
            return KeyCode::kHome;
        case SDLK_END:
            return KeyCode::kEnd;
        case SDLK_PAGEUP:
            return KeyCode::kPageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::kPageDown;
        case SDLK_RSHIFT:
            return KeyCode::kRightShift;
        case SDLK_LSHIFT:
            return KeyCode::kLeftShift;
        case SDLK_RCTRL:
            return KeyCode::kRightControl;
        case SDLK_LCTRL:
            return KeyCode::kLeftControl;
        case SDLK_RALT:
            return KeyCode::kRightAlt;
        case SDLK_LALT:
            return KeyCode::kLeftAlt;
        // Keypad Enter shares the code of the main Return key, so the game cannot tell them apart.
        case SDLK_KP_ENTER:
            return KeyCode::kReturn;
        default:
            break;
    }
    // Backspace, Tab, Return, Escape, Space, digits, punctuation and Delete are their ASCII codes
    // in both numberings.
    if (key >= 0 && key < 128 && key != 0) return static_cast<KeyCode>(key);
    // Reached by code 0, SDL's unknown key, and by keys beyond ASCII that have no case above, such
    // as F13.
    return std::nullopt;
}

}  // namespace hw::window
