// Key and mouse messages made by the window system, queued behind the display's input.
#include "toolkit/window/made_input.h"

#include "toolkit/window/window_api.h"
#include "toolkit/window/window_state.h"

namespace toolkit::window {

HWND KeyTarget()
{
    HWND focus = S().focus;
    return focus && IsLive(focus) ? focus : nullptr;
}

void QueueKeyMessage(HWND target, UINT virtualKey, bool down, bool repeat)
{
    // The repeat count 1 and no scan code; bit 30: the key was down before, bit 31: released.
    LPARAM flags = 1;
    if (!down || repeat)
        flags |= LPARAM{1} << 30;
    if (!down)
        flags |= LPARAM{1} << 31;
    S().input.push_back(MSG{target, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, flags, GetTickCount(), POINT{0, 0}});
}

void QueueMouseMessage(HWND target, UINT message, WPARAM keys, CPoint point)
{
    S().input.push_back(
        MSG{target, message, keys, MAKELPARAM(point.x, point.y), GetTickCount(), POINT{point.x, point.y}});
}

} // namespace toolkit::window
