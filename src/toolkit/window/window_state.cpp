// The window system's shared state, the display it shows its windows on, and the questions about
// the window tree that every part of it asks.
#include "toolkit/window/window_state.h"

#include "toolkit/platform/trace.h"
#include "toolkit/system/diag.h"
#include "toolkit/window/message_box.h"

namespace toolkit::window {

State& S()
{
    static State* state = new State; // lives to the end: windows may be destroyed during exit
    return *state;
}

toolkit::platform::Display& TheDisplay() { return toolkit::platform::CurrentDisplay(); }

bool EnsureDisplay()
{
    toolkit::platform::Display& display = TheDisplay();
    // Also where the display was started already (choosing the desktop's display connects to it).
    toolkit::platform::SetTraceSink([](const char* text) { OutputDebugString(text); });
    if (!display.IsStarted() && !display.Start())
        return false;
    // From now on the program's message boxes are the window system's own.
    InstallMessageBox();
    return true;
}

bool DisplayStarted() { return TheDisplay().IsStarted(); }

bool IsLive(HWND hwnd)
{
    if (!hwnd)
        return false;
    std::lock_guard lock(S().mutex);
    return S().windows.count(hwnd) != 0;
}

bool IsShown(HWND hwnd)
{
    for (HWND w = hwnd; w; w = w->parent)
        if (!w->visible)
            return false;
    return true;
}

bool IsWithin(HWND hwnd, HWND ancestor)
{
    for (HWND w = hwnd; w; w = w->parent)
        if (w == ancestor)
            return true;
    return false;
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> tops;
    CollectTopLevelWindows(&tops);
    return tops;
}

void CollectTopLevelWindows(std::vector<HWND>* into)
{
    into->clear();
    std::lock_guard lock(S().mutex);
    for (HWND w : S().windows)
        if (!w->parent)
            into->push_back(w);
}

HWND TopLevelFromNative(toolkit::platform::NativeWindow native)
{
    if (native == 0)
        return nullptr;
    std::lock_guard lock(S().mutex);
    for (HWND w : S().windows)
        if (w->native == native)
            return w;
    return nullptr;
}

HWND TopLevelOf(HWND hwnd)
{
    while (hwnd && hwnd->parent)
        hwnd = hwnd->parent;
    return hwnd;
}

CPoint ClientOriginOnSurface(HWND hwnd)
{
    CPoint origin;
    for (HWND w = hwnd; w && w->parent; w = w->parent)
        origin += w->rect.TopLeft();
    return origin;
}

toolkit::gdi::Region VisibleRegion(HWND hwnd)
{
    const CPoint origin = ClientOriginOnSurface(hwnd);
    CRect area(origin.x, origin.y, origin.x + hwnd->rect.Width(), origin.y + hwnd->rect.Height());
    for (HWND w = hwnd->parent; w; w = w->parent) {
        const CPoint o = ClientOriginOnSurface(w);
        area.IntersectRect(area, CRect(o.x, o.y, o.x + w->rect.Width(), o.y + w->rect.Height()));
    }
    toolkit::gdi::Region region(area);
    for (HWND child : hwnd->children) {
        if (!child->visible)
            continue;
        CRect r = child->rect;
        r.OffsetRect(origin);
        region.Subtract(r);
    }
    return region;
}

} // namespace toolkit::window
