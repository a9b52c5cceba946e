// Keyboard translation: SDL key events to the platform's virtual-key codes.
#pragma once

#include <SDL.h>

#include "toolkit/base/win_types.h"

namespace toolkit::platform {

// The virtual-key code of a key with the modifiers held (`mod`: NumLock decides what the keypad's
// digits are); 0 for keys the platform had no code for.
UINT VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode, Uint16 mod);

} // namespace toolkit::platform
