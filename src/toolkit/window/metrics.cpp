// System metrics and the tick count: the primary screen's size and where it is on the desktop,
// and the toolkit clock's milliseconds.
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_state.h"
#include "toolkit/window/window_driving.h"

namespace toolkit::window {

void SetScreenSizeOverride(int width, int height)
{
    S().screenOverrideWidth = width;
    S().screenOverrideHeight = height;
}

CRect OnDesktop(const CRect& screenRect)
{
    CRect r = screenRect;
    r.OffsetRect(TheDisplay().ScreenBounds().TopLeft());
    return r;
}

} // namespace toolkit::window

using namespace toolkit::window;

int GetSystemMetrics(int index)
{
    State& s = S();
    if (index == SM_CXSCREEN && s.screenOverrideWidth > 0)
        return s.screenOverrideWidth;
    if (index == SM_CYSCREEN && s.screenOverrideHeight > 0)
        return s.screenOverrideHeight;
    if (index != SM_CXSCREEN && index != SM_CYSCREEN)
        return 0;
    if (!EnsureDisplay())
        return 0;
    const CSize screen = TheDisplay().ScreenSize();
    return index == SM_CXSCREEN ? screen.cx : screen.cy;
}

DWORD GetTickCount() { return toolkit::system::TickCount(); }
