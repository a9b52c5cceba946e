// Integer scaling: the factor, the logical screen, window places, and the enlarging copy.
#include "toolkit/platform/screen_scale.h"

#include <algorithm>
#include <cstring>

namespace toolkit::platform {

namespace {

// Division that rounds towards minus infinity (points left of or above a window's picture).
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The largest size not above `available` that has the parity of `content`.
int SameParity(int available, int content) { return ((available - content) % 2 == 0) ? available : available - 1; }

// Writes each of `count` source pixels F times in a row, so `target` must hold count * F pixels;
// the factor as a template argument gives the common factors an inner loop of fixed length.
template <int F>
void ExpandRow(const std::uint32_t* source, int count, std::uint32_t* target)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t v = source[i];
        for (int k = 0; k < F; ++k)
            target[k] = v;
        target += F;
    }
}

// Factors 1 to 4 take fixed paths; factor 1 is a plain copy of 4-byte pixels, and any other factor
// fills the run target[i * factor, (i + 1) * factor) with pixel i.
void ExpandRowAny(const std::uint32_t* source, int count, int factor, std::uint32_t* target)
{
    switch (factor) {
    case 1: std::memcpy(target, source, static_cast<std::size_t>(count) * 4); return;
    case 2: ExpandRow<2>(source, count, target); return;
    case 3: ExpandRow<3>(source, count, target); return;
    case 4: ExpandRow<4>(source, count, target); return;
    default:
        for (int i = 0; i < count; ++i)
            std::fill_n(target + static_cast<std::ptrdiff_t>(i) * factor, factor, source[i]);
        return;
    }
}

// An empty or reversed range writes nothing, so callers may pass a margin that is absent.
void FillBlack(std::uint32_t* row, int from, int to)
{
    if (to > from)
        std::fill(row + from, row + to, 0u);
}

} // namespace

// Empty content returns 1 before any division by zero.
int FittingFactor(CSize content, CSize screen)
{
    if (content.cx <= 0 || content.cy <= 0)
        return 1;
    // The smaller whole quotient wins: content 320x200 on 1920x1080 gives min(6, 5) = 5; content
    // larger than the screen gives 0, raised to 1.
    return std::max(1, std::min(screen.cx / content.cx, screen.cy / content.cy));
}

ScreenScale::ScreenScale(const ScaleRequest& request, CSize screen)
    : m_Screen(screen)
    , m_Logical(screen)
{
    const bool known = screen.cx > 0 && screen.cy > 0;
    const bool hasContent = request.content.cx > 0 && request.content.cy > 0;
    // An unknown screen or no content keeps factor 1, the real screen as the logical one and a
    // zero offset.
    if (!known || !hasContent)
        return;
    const int fits = FittingFactor(request.content, screen);
    // A requested factor is capped at what fits; 0 or less takes the fitting factor.
    m_Factor = request.factor > 0 ? std::min(request.factor, fits) : fits;
    m_Windowed = request.windowed;
    if (m_Windowed) {
        m_Logical = request.content;
        // Example: 320x200 at 3 on 1920x1080 gives offset (480, 240).
        m_Offset = CPoint((screen.cx - m_Factor * m_Logical.cx) / 2, (screen.cy - m_Factor * m_Logical.cy) / 2);
        return;
    }
    // At factor 1 the logical screen is the real one and the offset stays zero.
    if (m_Factor == 1)
        return;
    // Example: 1920x1080, content 321x200, factor 5: 384 - 321 is odd, so 383 wide and 216 high,
    // offset ((1920 - 1915) / 2, 0) = (2, 0).
    m_Logical = CSize(SameParity(screen.cx / m_Factor, request.content.cx),
                      SameParity(screen.cy / m_Factor, request.content.cy));
    m_Offset = CPoint((screen.cx - m_Factor * m_Logical.cx) / 2, (screen.cy - m_Factor * m_Logical.cy) / 2);
}

ScaledWindow ScreenScale::Place(const CRect& logical) const
{
    const int f = m_Factor;
    ScaledWindow w;
    w.logical = logical;
    w.physical = CRect(m_Offset.x + f * logical.left, m_Offset.y + f * logical.top, m_Offset.x + f * logical.right,
                       m_Offset.y + f * logical.bottom);
    // In full screen a side on or past the logical edge takes the real margin: with the 383-wide
    // example, right grows by 1920 - 2 - 1915 = 3.
    if (!m_Windowed) {
        if (logical.left <= 0)
            w.physical.left -= m_Offset.x;
        if (logical.top <= 0)
            w.physical.top -= m_Offset.y;
        if (logical.right >= m_Logical.cx)
            w.physical.right += m_Screen.cx - m_Offset.x - f * m_Logical.cx;
        if (logical.bottom >= m_Logical.cy)
            w.physical.bottom += m_Screen.cy - m_Offset.y - f * m_Logical.cy;
    }
    // Zero unless the left or top side was stretched; then it is the width of the margin taken on
    // that side.
    w.inset = CPoint(m_Offset.x + f * logical.left - w.physical.left, m_Offset.y + f * logical.top - w.physical.top);
    return w;
}

CPoint ScreenScale::ToLogical(const ScaledWindow& window, CPoint physical) const
{
    // Flooring after removing the inset maps a margin point to a negative logical coordinate:
    // factor 3, inset 2, physical 0 gives -1, not 0.
    return CPoint(FloorDiv(physical.x - window.inset.x, m_Factor), FloorDiv(physical.y - window.inset.y, m_Factor));
}

CPoint ScreenScale::ToPhysical(const ScaledWindow& window, CPoint logical) const
{
    // The top-left corner of the logical pixel's square.
    return CPoint(window.inset.x + m_Factor * logical.x, window.inset.y + m_Factor * logical.y);
}

CRect ScaleRect(const std::uint32_t* pixels, int width, int height, const CRect& changed, int factor, CPoint inset,
                const PixelTarget& target)
{
    const int f = std::max(factor, 1);
    CRect c;
    // `c` is `changed` clipped to the picture; nothing to copy, or a null buffer, writes nothing
    // and returns an empty rectangle.
    if (!pixels || !target.pixels || !c.IntersectRect(changed, CRect(0, 0, width, height)))
        return CRect();
    // Only whole squares are written: the picture's columns and rows whose squares fit the target.
    const int firstX = std::max<int>(c.left, FloorDiv(-inset.x + f - 1, f));
    // A column fits while inset + f * (x + 1) <= target width; firstX is the first column starting
    // at or right of 0, e.g. inset -2, f 3 gives 1.
    const int endX = std::min<int>(c.right, FloorDiv(target.width - inset.x, f));
    const int firstY = std::max<int>(c.top, FloorDiv(-inset.y + f - 1, f));
    const int endY = std::min<int>(c.bottom, FloorDiv(target.height - inset.y, f));
    // The written rectangle: the squares, and the margins beyond the picture's edges it reaches.
    CRect out(inset.x + f * c.left, inset.y + f * c.top, inset.x + f * c.right, inset.y + f * c.bottom);
    // A side of `changed` on the picture's edge is pushed to the target's edge, so that margin is
    // painted black.
    if (c.left == 0)
        out.left = 0;
    if (c.top == 0)
        out.top = 0;
    if (c.right == width)
        out.right = target.width;
    if (c.bottom == height)
        out.bottom = target.height;
    if (!out.IntersectRect(out, CRect(0, 0, target.width, target.height)))
        return CRect();
    const int squaresLeft = inset.x + f * firstX;
    // max keeps the squares' right side from falling left of their left side when no column fits.
    const int squaresRight = inset.x + f * std::max(endX, firstX);
    const int squaresTop = inset.y + f * firstY;
    const int squaresBottom = inset.y + f * std::max(endY, firstY);
    const auto rowAt = [&](int y) { return target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch; };
    // Rows of `out` above the first whole square row.
    for (int y = out.top; y < std::min<int>(out.bottom, squaresTop); ++y)
        FillBlack(rowAt(y), out.left, out.right);
    // Each source row is expanded once into the first row of its band, then copied to the other f
    // - 1 rows, with black either side of the squares.
    if (endX > firstX) {
        const std::size_t bytes = static_cast<std::size_t>(squaresRight - squaresLeft) * 4;
        for (int sy = firstY; sy < endY; ++sy) {
            const int y0 = inset.y + f * sy;
            std::uint32_t* first = rowAt(y0);
            FillBlack(first, out.left, squaresLeft);
            ExpandRowAny(pixels + static_cast<std::ptrdiff_t>(sy) * width + firstX, endX - firstX, f,
                         first + squaresLeft);
            FillBlack(first, squaresRight, out.right);
            for (int k = 1; k < f; ++k) {
                std::uint32_t* row = rowAt(y0 + k);
                FillBlack(row, out.left, squaresLeft);
                std::memcpy(row + squaresLeft, first + squaresLeft, bytes);
                FillBlack(row, squaresRight, out.right);
            }
        }
    } else {
        // No whole column fits: the band's rows are all black.
        for (int y = std::max<int>(out.top, squaresTop); y < std::min<int>(out.bottom, squaresBottom); ++y)
            FillBlack(rowAt(y), out.left, out.right);
    }
    // Rows below the last square row, down to the bottom of `out`.
    for (int y = std::max<int>(out.top, squaresBottom); y < out.bottom; ++y)
        FillBlack(rowAt(y), out.left, out.right);
    return out;
}

} // namespace toolkit::platform
