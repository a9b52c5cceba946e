// Where windows are and whether they show: showing and hiding, moving and sizing, and their
// rectangles.
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_state.h"

using namespace toolkit::window;

BOOL ShowWindow(HWND hwnd, int command)
{
    if (!IsLive(hwnd))
        return FALSE;
    const BOOL wasVisible = hwnd->visible ? TRUE : FALSE;
    const bool show = command != SW_HIDE;
    if (show == hwnd->visible)
        return wasVisible;
    hwnd->visible = show;
    if (hwnd->parent) {
        if (show)
            InvalidateRect(hwnd, nullptr, TRUE);
        else
            InvalidateRect(hwnd->parent, &hwnd->rect, TRUE);
        return wasVisible;
    }
    if (show) {
        // A window that comes into view is painted whole, its background first; its pixels go to
        // the screen after that paint, not before it (the unpainted surface would cost a whole
        // frame and flash black).
        InvalidateRect(hwnd, nullptr, TRUE);
        TheDisplay().ShowTopLevel(hwnd->native);
        hwnd->back->MarkChanged(hwnd->back->Bounds());
        Activate(hwnd);
    } else {
        TheDisplay().HideTopLevel(hwnd->native);
        Deactivate(hwnd);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) { return IsLive(hwnd) && IsShown(hwnd) ? TRUE : FALSE; }

// The stacking order is not kept (the system has one top-level window and one child): insertAfter
// and SWP_NOZORDER change nothing.
BOOL SetWindowPos(HWND hwnd, [[maybe_unused]] HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!IsLive(hwnd))
        return FALSE;
    CRect r = hwnd->rect;
    if (!(flags & SWP_NOMOVE))
        r = CRect(x, y, x + r.Width(), y + r.Height());
    if (!(flags & SWP_NOSIZE))
        r.right = r.left + std::max(cx, 0), r.bottom = r.top + std::max(cy, 0);
    if (r == hwnd->rect)
        return TRUE;
    const CRect old = hwnd->rect;
    hwnd->rect = r;
    if (hwnd->native) {
        TheDisplay().MoveTopLevel(hwnd->native, OnDesktop(r));
        hwnd->back->Resize(std::max(r.Width(), 1), std::max(r.Height(), 1));
    }
    if (!(flags & SWP_NOREDRAW) && hwnd->visible) {
        if (hwnd->parent)
            InvalidateRect(hwnd->parent, &old, TRUE);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    if (!IsLive(hwnd) || !rect)
        return FALSE;
    *rect = CRect(0, 0, hwnd->rect.Width(), hwnd->rect.Height());
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    if (!IsLive(hwnd) || !rect)
        return FALSE;
    HWND top = TopLevelOf(hwnd);
    CRect r(0, 0, hwnd->rect.Width(), hwnd->rect.Height());
    r.OffsetRect(ClientOriginOnSurface(hwnd) + top->rect.TopLeft());
    *rect = r;
    return TRUE;
}
