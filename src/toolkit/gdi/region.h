// A region: a set of pixels kept as disjoint rectangles.
#pragma once

#include <vector>

#include "toolkit/base/geometry.h"

namespace toolkit::gdi {

// A set of pixels stored as disjoint rectangles in no particular order.
class Region {
public:
    Region() = default;
    // An empty rectangle gives an empty region.
    explicit Region(const CRect& rect) { Add(rect); }

    // Relies on no empty rectangle being stored.
    bool IsEmpty() const { return m_Rects.empty(); }
    const std::vector<CRect>& Rects() const { return m_Rects; }
    CRect Bounds() const;
    bool Contains(POINT p) const;

    void Clear() { m_Rects.clear(); }
    void Add(const CRect& rect);
    void Subtract(const CRect& rect);
    void Intersect(const CRect& rect);
    void Intersect(const Region& other);
    void Offset(int dx, int dy);

private:
    // Pairwise disjoint; the methods in region.cpp keep this true.
    std::vector<CRect> m_Rects;
};

} // namespace toolkit::gdi
