// Keyboard translation for our Wayland driver: an xkb key symbol (what the compositor's keymap
// makes of a key) to the platform's virtual-key codes, as the SDL display gives them on X11.
#pragma once

#include <cstdint>

#include "toolkit/base/win_types.h"

namespace toolkit::platform {

// The virtual-key code of a key: `symbol` is its key symbol without Shift (the keypad's as NumLock
// makes it: KP_Up with NumLock off, KP_8 with it on), `evdevCode` the kernel's key code (a letter
// of another alphabet is its position's Latin letter, as on the platform). 0 for keys the
// platform had no code for.
UINT VirtualKeyFromKeysym(std::uint32_t symbol, std::uint32_t evdevCode);

// Whether the symbol belongs to the keypad (where NumLock decides the symbol).
bool IsKeypadKeysym(std::uint32_t symbol);

} // namespace toolkit::platform
