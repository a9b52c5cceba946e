/*
 * Intersection, union and normalising of rectangles, where empty means having no area and an empty
 * result is always set to all zeros.
 */
#include "toolkit/base/geometry.h"

#include <algorithm>
#include <utility>

BOOL CRect::IntersectRect(const RECT& a, const RECT& b)
{
    // (0,0,10,10) and (5,5,20,20) give (5,5,10,10); disjoint rectangles give a negative width or
    // height, so they are empty.
    const CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom));
    if (r.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = r;
    return TRUE;
}

BOOL CRect::UnionRect(const RECT& a, const RECT& b)
{
    // An empty input adds nothing, so the other one is copied whole.
    const bool aEmpty = CRect(a).IsRectEmpty();
    const bool bEmpty = CRect(b).IsRectEmpty();
    if (aEmpty && bEmpty) {
        SetRectEmpty();
        return FALSE;
    }
    if (aEmpty) {
        *this = b;
        return TRUE;
    }
    if (bEmpty) {
        *this = a;
        return TRUE;
    }
    SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
    return TRUE;
}

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}
