// Sizes in device pixels and points for the Wayland driver.
#include "toolkit/platform/wayland_sizes.h"

#include <algorithm>

namespace toolkit::platform {

namespace {

// Rounds up to whole points, at least one: 1001 pixels at scale 2 give (1001 + 1) / 2 = 501
// points, and 0 pixels give 1.
int Points(int pixels, int scale) { return (std::max(pixels, 1) + scale - 1) / scale; }

} // namespace

CSize OutputState::DeviceSize() const
{
    if (width <= 0 || height <= 0)
        return CSize();
    // An odd transform swaps the sides: a 1080×1920 mode with transform 1 gives 1920×1080.
    return (transform & 1) != 0 ? CSize(height, width) : CSize(width, height);
}

CSize PointSize(CSize size, int scale)
{
    scale = std::max(scale, 1);
    return CSize(Points(size.cx, scale), Points(size.cy, scale));
}

CSize BufferSize(CSize size, int scale)
{
    scale = std::max(scale, 1);
    const CSize points = PointSize(size, scale);
    // 1001×600 at scale 2 gives 501×300 points, so a 1002×600 buffer.
    return CSize(points.cx * scale, points.cy * scale);
}

bool CoversScreen(const CRect& rect, const CRect& screen)
{
    // An empty screen is covered by no rectangle.
    return !screen.IsRectEmpty() && rect.left <= screen.left && rect.top <= screen.top && rect.right >= screen.right &&
           rect.bottom >= screen.bottom;
}

} // namespace toolkit::platform
