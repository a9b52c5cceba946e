// The keyboard focus and activation: the palette query and the focus messages, in the platform's
// order.
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_state.h"

namespace toolkit::window {

// The focus is set before either message goes, and WM_SETFOCUS is sent only if no WM_KILLFOCUS
// handler moved it meanwhile; the same window again sends nothing.
void SendFocusChange(HWND newFocus)
{
    State& s = S();
    HWND old = s.focus;
    if (old == newFocus)
        return;
    s.focus = newFocus;
    if (old && IsLive(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newFocus), 0);
    if (newFocus && IsLive(newFocus) && s.focus == newFocus)
        SendMessage(newFocus, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

// Nothing happens when the focus is already inside top; a palette-query handler that destroys top
// stops the focus change.
void Activate(HWND top)
{
    State& s = S();
    if (s.focus && IsWithin(s.focus, top))
        return;
    SendMessage(top, WM_QUERYNEWPALETTE, 0, 0);
    if (IsLive(top))
        SendFocusChange(top);
}

void Deactivate(HWND top)
{
    State& s = S();
    if (s.focus && IsWithin(s.focus, top))
        SendFocusChange(nullptr);
}

} // namespace toolkit::window

using namespace toolkit::window;

HWND SetFocus(HWND hwnd)
{
    HWND old = S().focus;
    // A dead window leaves the focus as it was and returns null; a null hwnd clears the focus.
    if (hwnd && !IsLive(hwnd))
        return nullptr;
    SendFocusChange(hwnd);
    return old;
}

HWND GetFocus() { return S().focus; }

HWND GetActiveWindow() { return TopLevelOf(S().focus); }
