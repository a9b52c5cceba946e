// Driving the window system from inside the program: a window's display id and back surface, and
// input pushed through the display as the user would make it.
#include "toolkit/window/window_driving.h"

#include "toolkit/window/window_state.h"

namespace toolkit::window {

namespace {

using toolkit::platform::Event;
using toolkit::platform::EventKind;

} // namespace

toolkit::platform::NativeWindow NativeWindowOf(HWND hwnd)
{
    // IsLive is checked before TopLevelOf so a destroyed handle is never followed; a child gives
    // its top-level window's display id.
    HWND top = IsLive(hwnd) ? TopLevelOf(hwnd) : nullptr;
    return top ? top->native : 0;
}

const toolkit::gdi::Surface* BackSurfaceOf(HWND hwnd)
{
    HWND top = IsLive(hwnd) ? TopLevelOf(hwnd) : nullptr;
    return top ? top->back.get() : nullptr;
}

// The first child in the record's children order.
HWND FirstChildOf(HWND hwnd) { return IsLive(hwnd) && !hwnd->children.empty() ? hwnd->children.front() : nullptr; }

void PushKey(HWND hwnd, UINT virtualKey, bool down, bool repeat, int scanCode)
{
    Event e;
    e.kind = down ? EventKind::KeyDown : EventKind::KeyUp;
    // A handle that is gone or has no display window gives window 0.
    e.window = NativeWindowOf(hwnd);
    e.virtualKey = virtualKey;
    e.scanCode = scanCode;
    e.repeat = repeat;
    // The event is queued on the display and is only acted on by the next pump.
    TheDisplay().Inject(e);
}

void PushMouse(HWND hwnd, EventKind kind, CPoint point, toolkit::platform::MouseButton button, HeldKeys held)
{
    Event e;
    e.kind = kind;
    e.window = NativeWindowOf(hwnd);
    e.x = point.x;
    e.y = point.y;
    // A move never carries a button, whatever was passed; what is held travels in the held flags
    // instead.
    e.button = kind == EventKind::MouseMove ? toolkit::platform::MouseButton::None : button;
    e.leftHeld = held.left;
    e.rightHeld = held.right;
    e.shiftHeld = held.shift;
    e.controlHeld = held.control;
    TheDisplay().Inject(e);
}

void PushFocus(HWND hwnd, bool gained)
{
    Event e;
    e.kind = gained ? EventKind::FocusGained : EventKind::FocusLost;
    e.window = NativeWindowOf(hwnd);
    TheDisplay().Inject(e);
}

void PushQuit()
{
    Event e;
    // Quit names no window: it is for the whole session.
    e.kind = EventKind::Quit;
    TheDisplay().Inject(e);
}

void PushPadButton(int controller, toolkit::platform::PadButton button, bool down)
{
    Event e;
    // Controller events carry no window; the controller number alone tells pads apart.
    e.kind = down ? EventKind::PadDown : EventKind::PadUp;
    e.controller = controller;
    e.padButton = button;
    TheDisplay().Inject(e);
}

void PushPadStick(int controller, int y)
{
    Event e;
    e.kind = EventKind::PadStick;
    e.controller = controller;
    // The stick's value runs from -32768 (all the way up) to 32767 (all the way down).
    e.stickY = y;
    TheDisplay().Inject(e);
}

void PushPadRemoved(int controller)
{
    Event e;
    e.kind = EventKind::PadRemoved;
    e.controller = controller;
    TheDisplay().Inject(e);
}

void PushTouch(HWND hwnd, EventKind kind, CPoint point, std::uint32_t timeMs, std::int64_t finger)
{
    Event e;
    e.kind = kind;
    e.window = NativeWindowOf(hwnd);
    e.x = point.x;
    e.y = point.y;
    e.finger = finger;
    // Touch handling measures a flick from these times: 60 pixels up over a 100 ms span is 0.6
    // px/ms, at least the 0.5 that makes a flick, so a test's times must rise the way real ones
    // do.
    e.timeMs = timeMs;
    TheDisplay().Inject(e);
}

} // namespace toolkit::window
