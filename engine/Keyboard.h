#pragma once
// SDL's key codes as the game's keys (the application's translation, kept apart so it can be tested).
#include <cstdint>

#include "engine/Input.h"

namespace eng {

// sym: an SDL key code; mod: SDL's modifier bits; repeat: the key is held and sent again.
KeyEvent KeyFromSdl(std::int32_t sym, std::uint16_t mod, bool repeat);

}  // namespace eng
