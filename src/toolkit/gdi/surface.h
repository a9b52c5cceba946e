// A drawing surface: width x height pixels of 32 bits, 0x00RRGGBB, rows top-down.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/base/geometry.h"
#include "toolkit/base/large_pages.h"
#include "toolkit/base/win_types.h"

namespace toolkit::gdi {

using Pixel = std::uint32_t;

constexpr Pixel PixelFromColor(COLORREF c)
{
    return (static_cast<Pixel>(GetRValue(c)) << 16) | (static_cast<Pixel>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorFromPixel(Pixel p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Pixel fill = 0) { Resize(width, height, fill); }

    void Resize(int width, int height, Pixel fill = 0);
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    CRect Bounds() const { return {0, 0, m_Width, m_Height}; }
    Pixel* Row(int y) { return m_Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_Width); }
    const Pixel* Row(int y) const { return m_Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_Width); }
    Pixel At(int x, int y) const { return Row(y)[x]; }
    Pixel* Data() { return m_Pixels.data(); }

    // Fills a rectangle (clipped to the surface) with one pixel value.
    void Fill(const CRect& rect, Pixel value);

    // Changes since the window system last showed this surface (window back surfaces only).
    void MarkChanged(const CRect& rect);
    CRect TakeChanged();
    const CRect& Changed() const { return m_Changed; }

private:
    int m_Width = 0;
    int m_Height = 0;
    // A window's back surface is a screen's worth of pixels: large pages make its first paint cheap.
    std::vector<Pixel, base::LargePageAllocator<Pixel>> m_Pixels;
    CRect m_Changed;
};

} // namespace toolkit::gdi
