#pragma once
// SDL's keyboard to the game's key codes.

#include <SDL.h>

#include <optional>

#include "platform/input.h"

namespace hw::window {

/// The game's key code for SDL key `key`: letters and digits by their lowercase ASCII code, the
/// arrows, Home/End, function keys, shifts, controls and alts by the classic desktop numbering,
/// other printable ASCII keys by their code. Keys the game has no code for give nothing.
std::optional<KeyCode> key_code_for(SDL_Keycode key);

}  // namespace hw::window
