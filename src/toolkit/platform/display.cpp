// What every display shares: presenting a picture is a copy into the window's pixels and a show;
// a single screen sits at the desktop's (0, 0).
#include "toolkit/platform/display.h"

namespace toolkit::platform {

CRect Display::ScreenBounds()
{
    const CSize size = ScreenSize();
    return CRect(0, 0, size.cx, size.cy);
}

void Display::Present(NativeWindow window, const std::uint32_t* pixels, int width, int height, const CRect& changed)
{
    PixelTarget target;
    if (!LockPixels(window, &target))
        return;
    const CRect written = ScaleRect(pixels, width, height, changed, 1, CPoint(0, 0), target);
    if (!written.IsRectEmpty())
        ShowPixels(window, written);
}

} // namespace toolkit::platform
