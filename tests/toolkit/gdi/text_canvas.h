// A memory DC with its own bitmap for text tests, and ways to look at what was drawn.
#pragma once

#include <cstring>
#include <vector>

#include "toolkit/gdi/cdc.h"
#include "toolkit/gdi/font.h"

namespace texttest {

class Canvas {
public:
    Canvas(int width, int height, COLORREF background = RGB(255, 255, 255))
        : m_Background(background)
    {
        m_DC.CreateCompatibleDC(nullptr);
        m_Bitmap.CreateCompatibleBitmap(nullptr, width, height);
        m_DC.SelectObject(&m_Bitmap);
        m_DC.FillSolidRect(0, 0, width, height, background);
        m_DC.SetBkMode(TRANSPARENT);
        m_DC.SetTextColor(RGB(0, 0, 0));
    }

    CDC& DC() { return m_DC; }
    int Width() const { return m_Bitmap.GetSurface()->Width(); }
    int Height() const { return m_Bitmap.GetSurface()->Height(); }
    COLORREF At(int x, int y) const { return toolkit::gdi::ColorFromPixel(m_Bitmap.GetSurface()->At(x, y)); }
    bool Touched(int x, int y) const { return At(x, y) != m_Background; }

    // The smallest rectangle holding every pixel that differs from the background (empty: none).
    CRect Ink() const
    {
        CRect box(Width(), Height(), 0, 0);
        bool any = false;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (Touched(x, y)) {
                    any = true;
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return any ? box : CRect();
    }
    int InkCount() const
    {
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                n += Touched(x, y) ? 1 : 0;
        return n;
    }
    // True when this canvas shows what `other` shows moved by (dx, dy) (pixels moved in from
    // outside count as background).
    bool SameAsShifted(const Canvas& other, int dx, int dy) const
    {
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) {
                const int sx = x - dx;
                const int sy = y - dy;
                const COLORREF expected =
                    (sx >= 0 && sy >= 0 && sx < other.Width() && sy < other.Height()) ? other.At(sx, sy) : m_Background;
                if (At(x, y) != expected)
                    return false;
            }
        return true;
    }
    bool SameAs(const Canvas& other) const { return SameAsShifted(other, 0, 0); }

private:
    CDC m_DC;
    CBitmap m_Bitmap;
    COLORREF m_Background;
};

inline LOGFONT Arial(int height, int weight = FW_NORMAL)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    return lf;
}

} // namespace texttest
