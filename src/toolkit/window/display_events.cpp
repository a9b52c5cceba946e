// The display's events as window messages: mouse events go to the deepest window under the
// pointer in its client coordinates, keys to the focus, game controllers and touches to their own
// translators; focus changes and exposure are acted on at once, a request to end closes every
// top-level window.
#include "toolkit/window/controller_input.h"
#include "toolkit/window/made_input.h"
#include "toolkit/window/touch_input.h"
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_state.h"

namespace toolkit::window {

namespace {

using toolkit::platform::Event;
using toolkit::platform::EventKind;
using toolkit::platform::MouseButton;

void QueueMouse(const Event& e)
{
    HWND top = TopLevelFromNative(e.window);
    if (!top)
        return;
    CPoint p(e.x, e.y);
    HWND target = WindowUnder(top, p);
    UINT message = WM_MOUSEMOVE;
    if (e.kind != EventKind::MouseMove) {
        const bool down = e.kind == EventKind::ButtonDown;
        if (e.button == MouseButton::Left)
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        else if (e.button == MouseButton::Right)
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        else
            return;
        if (down)
            Activate(top);
    }
    WPARAM keys = 0;
    if (e.leftHeld)
        keys |= MK_LBUTTON;
    if (e.rightHeld)
        keys |= MK_RBUTTON;
    if (e.shiftHeld)
        keys |= MK_SHIFT;
    if (e.controlHeld)
        keys |= MK_CONTROL;
    S().input.push_back(MSG{target, message, keys, MAKELPARAM(p.x, p.y), GetTickCount(), POINT{p.x, p.y}});
}

void QueueKey(const Event& e)
{
    if (e.virtualKey == 0)
        return;
    State& s = S();
    HWND target = s.focus;
    if (!target || !IsLive(target))
        target = TopLevelFromNative(e.window);
    if (!target)
        return;
    const bool down = e.kind == EventKind::KeyDown;
    LPARAM flags = 1 | (static_cast<LPARAM>(e.scanCode & 0xFF) << 16);
    if (down && e.repeat)
        flags |= LPARAM{1} << 30;
    if (!down)
        flags |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    s.input.push_back(MSG{target, down ? WM_KEYDOWN : WM_KEYUP, e.virtualKey, flags, GetTickCount(), POINT{0, 0}});
}

} // namespace

HWND WindowUnder(HWND top, CPoint& point)
{
    HWND current = top;
    for (bool descended = true; descended;) {
        descended = false;
        for (auto it = current->children.rbegin(); it != current->children.rend(); ++it) {
            HWND child = *it;
            if (child->visible && child->rect.PtInRect(point)) {
                point -= child->rect.TopLeft();
                current = child;
                descended = true;
                break;
            }
        }
    }
    return current;
}

void HandleDisplayEvent(const Event& e)
{
    switch (e.kind) {
    case EventKind::Quit:
        // The session or a signal asks the program to end: close every top-level window.
        for (HWND w : TopLevelWindows())
            PostMessage(w, WM_CLOSE, 0, 0);
        return;
    case EventKind::FocusGained:
    case EventKind::FocusLost:
    case EventKind::Exposed:
    case EventKind::CloseAsked: {
        HWND top = TopLevelFromNative(e.window);
        if (!top)
            return;
        if (e.kind == EventKind::FocusGained) {
            Activate(top);
        } else if (e.kind == EventKind::FocusLost) {
            Deactivate(top);
            StopControllerRepeat(); // as a held key stops repeating for a window without the focus
        } else if (e.kind == EventKind::Exposed) {
            if (top->back)
                top->back->MarkChanged(top->back->Bounds());
            PresentWindow(top);
        } else {
            PostMessage(top, WM_CLOSE, 0, 0);
        }
        return;
    }
    case EventKind::MouseMove:
    case EventKind::ButtonDown:
    case EventKind::ButtonUp: QueueMouse(e); return;
    case EventKind::KeyDown:
    case EventKind::KeyUp: QueueKey(e); return;
    case EventKind::PadDown:
    case EventKind::PadUp:
    case EventKind::PadStick:
    case EventKind::PadRemoved: HandleControllerEvent(e); return;
    case EventKind::TouchDown:
    case EventKind::TouchMove:
    case EventKind::TouchUp: HandleTouchEvent(e); return;
    case EventKind::None: return;
    }
}

} // namespace toolkit::window
