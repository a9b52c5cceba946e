/*
 * Keeps a surface's pixels and the rectangle changed since the changes were last taken: Resize,
 * Fill and MarkChanged grow it, clipped to the surface, and TakeChanged hands it over and empties
 * it.
 */
#include "toolkit/gdi/surface.h"

#include <algorithm>

namespace toolkit::gdi {

void Surface::Resize(int width, int height, Pixel fill)
{
    // Negative sizes become 0, so the surface then has no pixels.
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    m_Pixels.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), fill);
    m_Changed = Bounds();
}

void Surface::Fill(const CRect& rect, Pixel value)
{
    CRect r;
    if (!r.IntersectRect(rect, Bounds()))
        return;
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(Row(y) + r.left, Row(y) + r.right, value);
    MarkChanged(r);
}

void Surface::MarkChanged(const CRect& rect)
{
    CRect r;
    if (r.IntersectRect(rect, Bounds()))
        m_Changed.UnionRect(m_Changed, r);
}

CRect Surface::TakeChanged()
{
    const CRect r = m_Changed;
    m_Changed.SetRectEmpty();
    return r;
}

} // namespace toolkit::gdi
