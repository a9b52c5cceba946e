// What is left of a rectangle once another is taken out of it: the step both a region (gdi) and a
// Wayland buffer's stale parts (platform) are made of.
#pragma once

#include <vector>

#include "toolkit/base/geometry.h"

namespace toolkit::base {

// Appends the parts of `r` outside `cut` to `out`: `r` itself when they do not meet, else up to four
// rectangles that do not overlap (the bands above and below the cut, then the pieces beside it).
void AppendRectDifference(const CRect& r, const CRect& cut, std::vector<CRect>& out);

} // namespace toolkit::base
