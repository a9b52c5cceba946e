// tDib: drawing through the stored rectangles, pixel access, re-indexing to a palette and
// copying rectangles of indices between pictures.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/tDib.h"
#include "toolkit/gdi/cdc.h"
#include "toolkit/gdi/palette.h"
#include "toolkit/system/diag.h"

void tDib::GetImageRect(CRect* out) const
{
    if (out)
        *out = CRect(0, 0, GetWidth(), GetHeight());
}

void tDib::Draw(CDC* target) { DrawPart(target, m_rcSrc, m_rcDst); }

void tDib::Draw(CDC* target, CRect destination) { DrawPart(target, CRect(0, 0, GetWidth(), GetHeight()), destination); }

void tDib::Draw(CDC* target, CPoint at) { Draw(target, CRect(at.x, at.y, at.x + GetWidth(), at.y + GetHeight())); }

void tDib::Draw(CDC* target, int x, int y) { Draw(target, CPoint(x, y)); }

void tDib::DrawPart(CDC* target, CRect source, CRect destination)
{
    CRect clipped;
    if (!target || !clipped.IntersectRect(source, CRect(0, 0, GetWidth(), GetHeight())))
        return;
    target->SetStretchBltMode(COLORONCOLOR);
    // The block numbers its rows from the bottom.
    const int ySource = GetHeight() - clipped.top - clipped.Height();
    // A failed transfer is not reported; the rectangles are stored all the same.
    StretchDIBits(target->GetSafeHdc(), destination.left, destination.top, destination.Width(), destination.Height(),
                  clipped.left, ySource, clipped.Width(), clipped.Height(), GetBits(), GetHeader(), DIB_RGB_COLORS,
                  SRCCOPY);
    m_rcSrc = clipped;
    m_rcDst = destination;
}

void tDib::SetFittedRects(CRect source, CRect frame)
{
    m_rcSrc = source;
    if (source.IsRectEmpty() || frame.IsRectEmpty()) {
        // Nothing to keep the shape of: the frame as it is.
        m_rcDst = frame;
        return;
    }
    const float sourceShape = static_cast<float>(source.Width()) / static_cast<float>(source.Height());
    const double frameShape = static_cast<double>(frame.Width()) / static_cast<double>(frame.Height());
    int left, top, width, height;
    if (frameShape > sourceShape) {
        // The frame is relatively wider: full height, centred across.
        height = frame.Height();
        const float product = static_cast<float>(static_cast<double>(frame.Height()) * source.Width());
        width = static_cast<int>(product / static_cast<float>(source.Height()));
        left = frame.left + (frame.Width() - width) / 2;
        top = frame.top;
    } else {
        width = frame.Width();
        const float product = static_cast<float>(static_cast<double>(frame.Width()) * source.Height());
        height = static_cast<int>(product / static_cast<float>(source.Width()));
        top = frame.top + (frame.Height() - height) / 2;
        left = frame.left;
    }
    m_rcDst = CRect(left, top, left + width, top + height);
}

void tDib::DrawFitted(CDC* target, CRect source, CRect frame)
{
    SetFittedRects(source, frame);
    Draw(target);
}

BYTE* tDib::GetPixelPtr(int x, int y)
{
    if (x >= GetWidth() || y >= GetHeight() || x < 0 || y < 0) {
        TRACE("Attempt to get out of range pixel addr");
        return nullptr;
    }
    return GetBits() + static_cast<std::size_t>(GetHeight() - 1 - y) * GetRowStride() + x;
}

BYTE tDib::GetPixelIndex(int x, int y)
{
    const BYTE* pixel = GetPixelPtr(x, y);
    if (!pixel) {
        TRACE("Out of range pixel coords");
        return 0;
    }
    return *pixel;
}

COLORREF tDib::GetPixelColor(int x, int y)
{
    const BYTE index = GetPixelIndex(x, y);
    const RGBQUAD* table = GetColorTable();
    if (!table)
        return 0;
    return RGB(table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue);
}

BOOL tDib::RemapToPalette(CPalette* palette)
{
    if (!palette || palette->GetEntryCount() == 0) {
        TRACE("No palette to map to");
        return FALSE;
    }
    if (!m_pImage)
        return FALSE;

    // A byte holds only the first 256 entries: a larger palette is searched in those.
    CPalette firstEntries;
    CPalette* searched = palette;
    if (palette->GetEntryCount() > kColorSlots) {
        std::vector<BYTE> buffer(sizeof(LOGPALETTE) + kColorSlots * sizeof(PALETTEENTRY));
        auto* logPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
        logPalette->palVersion = 0x300;
        logPalette->palNumEntries = static_cast<WORD>(kColorSlots);
        palette->GetPaletteEntries(0, kColorSlots, logPalette->palPalEntry);
        firstEntries.CreatePalette(logPalette);
        searched = &firstEntries;
    }

    RGBQUAD* table = GetColorTable();
    BYTE map[kColorSlots];
    for (int i = 0; i < kColorSlots; ++i) {
        const COLORREF colour = RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
        map[i] = static_cast<BYTE>(searched->GetNearestPaletteIndex(colour));
    }

    BYTE* bits = GetBits();
    const std::size_t pixelBytes = static_cast<std::size_t>(GetRowStride()) * static_cast<std::size_t>(GetHeight());
    for (std::size_t i = 0; i < pixelBytes; ++i)
        bits[i] = map[bits[i]];

    PALETTEENTRY entries[kColorSlots];
    const UINT count = palette->GetPaletteEntries(0, kColorSlots, entries);
    for (UINT i = 0; i < count; ++i) {
        table[i].rgbRed = entries[i].peRed;
        table[i].rgbGreen = entries[i].peGreen;
        table[i].rgbBlue = entries[i].peBlue;
    }
    return TRUE;
}

void tDib::CopyRectTo(tDib* target, int xTarget, int yTarget, int width, int height, int xSource, int ySource,
                      COLORREF key)
{
    if (!target || !m_pImage || !target->m_pImage || width <= 0 || height <= 0)
        return;

    // Only pixels whose source and target both lie inside their pictures are copied: cut the
    // rectangles on each side by what either picture lacks. 64-bit arithmetic keeps far-off
    // rectangles from wrapping.
    std::int64_t sx = xSource, sy = ySource, tx = xTarget, ty = yTarget, w = width, h = height;
    const auto cutStart = [&](std::int64_t& a, std::int64_t& b, std::int64_t& extent) {
        const std::int64_t cut = std::max<std::int64_t>({0, -a, -b});
        a += cut;
        b += cut;
        extent -= cut;
    };
    cutStart(sx, tx, w);
    cutStart(sy, ty, h);
    w = std::min({w, std::int64_t{GetWidth()} - sx, std::int64_t{target->GetWidth()} - tx});
    h = std::min({h, std::int64_t{GetHeight()} - sy, std::int64_t{target->GetHeight()} - ty});
    if (w <= 0 || h <= 0)
        return;

    const std::size_t rowBytes = static_cast<std::size_t>(w);
    const bool keyed = key != kNoKey;
    const BYTE keyIndex = static_cast<BYTE>(key & 0xFF);
    const auto copyRow = [&](std::int64_t row) {
        const BYTE* from = GetPixelPtr(static_cast<int>(sx), static_cast<int>(sy + row));
        BYTE* to = target->GetPixelPtr(static_cast<int>(tx), static_cast<int>(ty + row));
        if (!keyed) {
            std::memmove(to, from, rowBytes);
            return;
        }
        if (target == this && to > from && to < from + rowBytes) {
            // Overlapping within one row: right to left.
            for (std::size_t i = rowBytes; i-- > 0;) {
                if (from[i] != keyIndex)
                    to[i] = from[i];
            }
            return;
        }
        for (std::size_t i = 0; i < rowBytes; ++i) {
            if (from[i] != keyIndex)
                to[i] = from[i];
        }
    };
    // From the bottom row up; within one picture, a target above the source is copied from the
    // top down so that no source row is overwritten before it is read.
    if (target == this && ty < sy) {
        for (std::int64_t row = 0; row < h; ++row)
            copyRow(row);
    } else {
        for (std::int64_t row = h - 1; row >= 0; --row)
            copyRow(row);
    }
}
