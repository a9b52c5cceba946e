// Input the window system makes itself from a game controller or a touch screen, queued as the
// key and mouse messages a window procedure already handles, in the order the display's own input
// is taken. Toolkit-internal.
#pragma once

#include "toolkit/base/geometry.h"
#include "toolkit/window/messages.h"

namespace toolkit::window {

// A place in no window: above and left of every client area. A release there ends what waits for
// any click and hits nothing; a move there leaves whatever the pointer had lit.
inline const CPoint kNoPlace(-1, -1);

// The deepest visible window under a point of a top-level window's client area; the point is
// turned into that window's client coordinates.
HWND WindowUnder(HWND top, CPoint& point);

// Where keys go: the focus, or nothing when no window of this program has it.
HWND KeyTarget();
// A key pressed (an auto-repeat when `repeat`) or released, for `target`.
void QueueKeyMessage(HWND target, UINT virtualKey, bool down, bool repeat);
// A mouse message for `target` at a point of its client area; `keys`: the MK_ flags held.
void QueueMouseMessage(HWND target, UINT message, WPARAM keys, CPoint point);

} // namespace toolkit::window
