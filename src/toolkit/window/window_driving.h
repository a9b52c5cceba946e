// Driving the window system from inside the program, beyond the platform's functions: run the
// loop, press keys, click, touch and use a game controller through the display, read what a
// top-level window shows, pretend another screen size. The content check's pictures draw the real
// menu this way (on the off-screen display); in-process tests drive windows through it too.
#pragma once

#include <optional>
#include <string>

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

// The text of the message box shown in the display's window `window`; nothing when that window is
// not a message box that is up.
std::optional<std::string> MessageBoxTextOn(toolkit::platform::NativeWindow window);

// The first child window of `hwnd`, null when it has none.
HWND FirstChildOf(HWND hwnd);

// Input as the display would deliver it, taken by the next pump.
// A key pressed or released while `hwnd`'s top-level window is active: its virtual-key code, the
// keyboard's auto-repeat, and the hardware scan code (0: none).
void PushKey(HWND hwnd, UINT virtualKey, bool down, bool repeat = false, int scanCode = 0);
// What is held down while the mouse moves or a button changes.
struct HeldKeys {
    bool left = false;
    bool right = false;
    bool shift = false;
    bool control = false;
};
// The mouse moved, or a button pressed or released, at a point of the top-level window's client
// area.
void PushMouse(HWND hwnd, toolkit::platform::EventKind kind, CPoint point,
               toolkit::platform::MouseButton button = toolkit::platform::MouseButton::Left, HeldKeys held = {});
// The top-level window gained or lost the keyboard focus of the desktop.
void PushFocus(HWND hwnd, bool gained);
// A request from the session to end (every top-level window is asked to close).
void PushQuit();
// A game controller's button pressed or released, its left stick moved up or down (-32768 all the
// way up to 32767 all the way down), or the controller unplugged; `controller` tells them apart.
void PushPadButton(int controller, toolkit::platform::PadButton button, bool down);
void PushPadStick(int controller, int y);
void PushPadRemoved(int controller);
// A finger put down, moved or lifted at a point of the top-level window's client area, at
// `timeMs` on the display's clock.
void PushTouch(HWND hwnd, toolkit::platform::EventKind kind, CPoint point, std::uint32_t timeMs,
               std::int64_t finger = 1);

} // namespace toolkit::window
