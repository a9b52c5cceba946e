#include "toolkit/gdi/region.h"

namespace toolkit::gdi {

namespace {

// The parts of `r` outside `cut`, as up to four rectangles.
void AppendDifference(const CRect& r, const CRect& cut, std::vector<CRect>& out)
{
    CRect overlap;
    if (!overlap.IntersectRect(r, cut)) {
        out.push_back(r);
        return;
    }
    if (r.top < overlap.top)
        out.emplace_back(r.left, r.top, r.right, overlap.top);
    if (overlap.bottom < r.bottom)
        out.emplace_back(r.left, overlap.bottom, r.right, r.bottom);
    if (r.left < overlap.left)
        out.emplace_back(r.left, overlap.top, overlap.left, overlap.bottom);
    if (overlap.right < r.right)
        out.emplace_back(overlap.right, overlap.top, r.right, overlap.bottom);
}

} // namespace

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
    if (rect.IsRectEmpty())
        return;
    // Keep the rectangles disjoint: add only the parts not yet covered.
    std::vector<CRect> pieces{rect};
    for (const CRect& existing : m_Rects) {
        std::vector<CRect> next;
        for (const CRect& piece : pieces)
            AppendDifference(piece, existing, next);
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
        AppendDifference(r, rect, next);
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
    m_Rects.swap(next);
}

void Region::Intersect(const Region& other)
{
    std::vector<CRect> next;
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
