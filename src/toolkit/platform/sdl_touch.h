// Touch screens through SDL: fingers on a window become the display's touch events, in the
// window's pixels. SDL is told not to make mouse events of them as well: the window system makes
// its own clicks from taps. Used by the SDL display only.
#pragma once

#include <SDL.h>

#include "toolkit/platform/display.h"

namespace toolkit::platform {

// Before SDL's video starts.
void PrepareTouch();
// Turns SDL's finger events into the display's (kind None for a finger on a touchpad, which
// points at no place of the screen); false for an event that is not a finger's.
bool TranslateTouchEvent(const SDL_Event& e, Event* out);
// Whether an SDL mouse event was made by SDL from a finger (it is left out).
bool IsMouseFromTouch(const SDL_Event& e);

} // namespace toolkit::platform
