/*
 * Keeps every Region's rectangles pairwise disjoint. Add inserts only the parts not yet covered,
 * and Subtract and Intersect replace each rectangle with its remaining pieces. Offset shifts them
 * all alike. Bounds and Contains scan the list, so their cost grows with the rectangle count.
 */
#include "toolkit/gdi/region.h"
#include "toolkit/base/rect_difference.h"

namespace toolkit::gdi {

using base::AppendRectDifference;

CRect Region::Bounds() const
{
    CRect b;
    for (const CRect& r : m_Rects)
        b.UnionRect(b, r);
    return b;
}

bool Region::Contains(POINT p) const
{
    for (const CRect& r : m_Rects)
        if (r.PtInRect(p))
            return true;
    return false;
}

void Region::Add(const CRect& rect)
{
    // An empty rectangle is skipped, so Add never stores one.
    if (rect.IsRectEmpty())
        return;
    // Keep the rectangles disjoint: add only the parts not yet covered.
    std::vector<CRect> pieces{rect};
    // Each existing rectangle cuts the new pieces down. For example, adding (5,0,15,10) over
    // (0,0,10,10) leaves the uncovered strip from x = 10 to 15. The method stops early once
    // nothing is left.
    for (const CRect& existing : m_Rects) {
        std::vector<CRect> next;
        for (const CRect& piece : pieces)
            AppendRectDifference(piece, existing, next);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    m_Rects.insert(m_Rects.end(), pieces.begin(), pieces.end());
}

void Region::Subtract(const CRect& rect)
{
    std::vector<CRect> next;
    for (const CRect& r : m_Rects)
        AppendRectDifference(r, rect, next);
    // Pieces cut from disjoint rectangles stay disjoint.
    m_Rects.swap(next);
}

void Region::Intersect(const CRect& rect)
{
    std::vector<CRect> next;
    for (const CRect& r : m_Rects) {
        CRect i;
        if (i.IntersectRect(r, rect))
            next.push_back(i);
    }
    // Rectangles missing the clip drop out; the clipped parts of disjoint rectangles stay
    // disjoint.
    m_Rects.swap(next);
}

void Region::Intersect(const Region& other)
{
    std::vector<CRect> next;
    // Every pair is tried, n x m intersections.
    for (const CRect& r : m_Rects)
        for (const CRect& o : other.m_Rects) {
            CRect i;
            if (i.IntersectRect(r, o))
                next.push_back(i);
        }
    m_Rects.swap(next);
}

void Region::Offset(int dx, int dy)
{
    for (CRect& r : m_Rects)
        r.OffsetRect(dx, dy);
}

} // namespace toolkit::gdi
