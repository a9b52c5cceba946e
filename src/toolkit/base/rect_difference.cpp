// A rectangle minus another (see rect_difference.h).
#include "toolkit/base/rect_difference.h"

namespace toolkit::base {

void AppendRectDifference(const CRect& r, const CRect& cut, std::vector<CRect>& out)
{
    CRect overlap;
    if (!overlap.IntersectRect(r, cut)) {
        out.push_back(r);
        return;
    }
    // The bands above and below take r's full width and the side pieces only the overlap's rows,
    // so none overlap: r (0,0,10,10) minus cut (3,3,6,6) gives (0,0,10,3), (0,6,10,10), (0,3,3,6),
    // (6,3,10,6).
    if (r.top < overlap.top)
        out.emplace_back(r.left, r.top, r.right, overlap.top);
    if (overlap.bottom < r.bottom)
        out.emplace_back(r.left, overlap.bottom, r.right, r.bottom);
    if (r.left < overlap.left)
        out.emplace_back(r.left, overlap.top, overlap.left, overlap.bottom);
    if (overlap.right < r.right)
        out.emplace_back(overlap.right, overlap.top, r.right, overlap.bottom);
}

} // namespace toolkit::base
