// What in-process tests may do to the window system beyond the platform's functions: pretend
// another screen size, run the loop, press keys and click through the display, and read what a
// top-level window shows.
#pragma once

#include "toolkit/base/geometry.h"
#include "toolkit/gdi/surface.h"
#include "toolkit/platform/display.h"
#include "toolkit/window/messages.h"

namespace toolkit::window {

// Tests may pretend the primary screen has another size; (0, 0) goes back to the real one.
void SetScreenSizeOverride(int width, int height);
// Runs the loop until no posted message, input, paint or due timer is left.
void PumpPendingMessages();
// Runs the loop for the given time, dispatching everything that comes. With a test clock the
// time passes at once: each timer due within it fires at its own time.
void PumpMessagesFor(unsigned milliseconds);
// Copies every changed part of top-level back surfaces to the display now.
void PresentAll();

// The display's window behind a top-level window (or behind a child's top-level window); 0 when
// it has none.
toolkit::platform::NativeWindow NativeWindowOf(HWND hwnd);
// The pixels a top-level window (or a child's top-level window) shows; null when it has none.
const toolkit::gdi::Surface* BackSurfaceOf(HWND hwnd);

// The first child window of `hwnd`, null when it has none.
HWND FirstChildOf(HWND hwnd);

// Input as the display would deliver it: a key pressed or released while `hwnd`'s top-level
// window is active; the mouse moved, or its left or right button pressed or released, at a point
// of the top-level window's client area. Taken by the next pump.
void PushKey(HWND hwnd, UINT virtualKey, bool down, bool repeat = false);
void PushMouse(HWND hwnd, toolkit::platform::EventKind kind, CPoint point,
               toolkit::platform::MouseButton button = toolkit::platform::MouseButton::Left, bool leftHeld = false);
// A request from the session to end (every top-level window is asked to close).
void PushQuit();

} // namespace toolkit::window
