// Touch screens: a tap is a left click where the finger was, and a vertical swipe over a scroll
// area that a window names is handed to it as Up and Down key presses. Every touch reaches the
// window procedures as the key and mouse messages they already handle.
#pragma once

#include "toolkit/base/geometry.h"
#include "toolkit/window/messages.h"

// Names the part of a top-level window's client area (`area`, client coordinates) whose content
// a vertical swipe scrolls, one line per `lineHeight` pixels: a finger moved up by that much over
// it is one Down key press, moved down one Up key press, and a quick flick goes on for as far as
// an eased glide from the finger's last speed would carry it. An empty area (or a line height
// below 1) takes the window's scroll area away. A window has at most one.
void SetTouchScrollArea(HWND hwnd, const RECT& area, int lineHeight);

namespace toolkit::platform {
struct Event;
}

namespace toolkit::window {

// A finger put down, moved or lifted. Toolkit-internal.
void HandleTouchEvent(const toolkit::platform::Event& event);
// The window has gone: its scroll area with it. Toolkit-internal.
void ForgetTouchScrollArea(HWND hwnd);

} // namespace toolkit::window
