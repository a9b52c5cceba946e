// The sizes our Wayland driver works out: an output's size in device pixels, a window's buffer
// and its size in the compositor's points on a scaled output, and which windows go full screen.
#pragma once

#include <cstdint>

#include "toolkit/base/geometry.h"

namespace toolkit::platform {

// What a wl_output told: its current mode (device pixels, as the panel is built), its transform
// (a turned panel) and its scale.
struct OutputState {
    int width = 0;
    int height = 0;
    int scale = 1;
    int32_t transform = 0; // WL_OUTPUT_TRANSFORM_*: the odd ones turn it a quarter

    // The screen as the program sees it: device pixels, turned as the desktop shows them.
    CSize DeviceSize() const;
};

// The buffer of a window of `size` device pixels at `scale`: a whole number of points (the
// protocol asks that the buffer be a multiple of its scale), the extra pixels right and below.
CSize BufferSize(CSize size, int scale);
// A window's size in points (what a toplevel's size hints count).
CSize PointSize(CSize size, int scale);
// Whether an unframed window at `rect` is the full-screen one: it covers the whole screen.
bool CoversScreen(const CRect& rect, const CRect& screen);

} // namespace toolkit::platform
