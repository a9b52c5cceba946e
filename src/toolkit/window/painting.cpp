// Update regions and the paint cycle's order, and showing the back surfaces: after each dispatched
// message the changed part of every top-level window's surface goes to the display.
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_state.h"

namespace toolkit::window {

namespace {

// A window with something to paint: parents before their children.
HWND FindWindowToPaint(HWND w)
{
    if (!w->visible)
        return nullptr;
    if (!w->update.IsEmpty())
        return w;
    for (HWND child : w->children)
        if (HWND found = FindWindowToPaint(child))
            return found;
    return nullptr;
}

} // namespace

HWND AnyWindowToPaint()
{
    // Asked on every turn of the loop: the list of windows is kept, not made anew each time.
    static std::vector<HWND> tops;
    CollectTopLevelWindows(&tops);
    for (HWND top : tops)
        if (HWND found = FindWindowToPaint(top))
            return found;
    return nullptr;
}

void PresentWindow(HWND top)
{
    if (!top || !top->native || !top->back || !top->visible)
        return;
    if (top->back->Changed().IsRectEmpty())
        return;
    const CRect changed = top->back->TakeChanged();
    TheDisplay().Present(top->native, top->back->Data(), top->back->Width(), top->back->Height(), changed);
}

void PresentAll()
{
    // After every dispatched message: the list of windows is kept, not made anew each time.
    static std::vector<HWND> tops;
    CollectTopLevelWindows(&tops);
    for (HWND w : tops)
        PresentWindow(w);
}

} // namespace toolkit::window

using namespace toolkit::window;

BOOL UpdateWindow(HWND hwnd)
{
    if (!IsLive(hwnd))
        return FALSE;
    if (IsShown(hwnd) && !hwnd->update.IsEmpty())
        SendMessage(hwnd, WM_PAINT, 0, 0);
    PresentWindow(TopLevelOf(hwnd));
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    if (!IsLive(hwnd))
        return FALSE;
    const CRect client(0, 0, hwnd->rect.Width(), hwnd->rect.Height());
    CRect r = rect ? CRect(*rect) : client;
    if (r.IntersectRect(r, client)) {
        hwnd->update.Add(r);
        if (erase)
            hwnd->erasePending = true;
    }
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    if (!IsLive(hwnd))
        return FALSE;
    if (rect)
        hwnd->update.Subtract(*rect);
    else
        hwnd->update.Clear();
    if (hwnd->update.IsEmpty())
        hwnd->erasePending = false;
    return TRUE;
}

// The erase step happens in BeginPaint whatever `erase` asks.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, [[maybe_unused]] BOOL erase)
{
    if (!IsLive(hwnd))
        return FALSE;
    const CRect bounds = hwnd->update.Bounds();
    if (rect)
        *rect = bounds;
    return bounds.IsRectEmpty() ? FALSE : TRUE;
}
