// StretchDIBits: an 8-bit DIB drawn straight from its block onto a DC's surface, rows and columns
// repeated or dropped to fit (no blending), through the DC's origin and clip.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "toolkit/gdi/cdc.h"
#include "toolkit/gdi/dib.h"

using toolkit::gdi::Pixel;

namespace {

// One axis of the transfer after normalising negative extents: `start` and `extent` (> 0) on each
// side, and whether the axis runs backwards.
struct Axis {
    std::int64_t destStart;
    std::int64_t destExtent;
    std::int64_t srcStart;
    std::int64_t srcExtent;
    bool mirrored;

    Axis(std::int64_t dStart, std::int64_t dExtent, std::int64_t sStart, std::int64_t sExtent)
        : destStart(dStart)
        , destExtent(dExtent)
        , srcStart(sStart)
        , srcExtent(sExtent)
        , mirrored(false)
    {
        if (destExtent < 0) {
            destStart += destExtent;
            destExtent = -destExtent;
            mirrored = !mirrored;
        }
        if (srcExtent < 0) {
            srcStart += srcExtent;
            srcExtent = -srcExtent;
            mirrored = !mirrored;
        }
    }

    // The source position (0 = the start of the source part) that destination position `d` shows.
    std::int64_t SourceOffset(std::int64_t d) const
    {
        const std::int64_t k = d * srcExtent / destExtent;
        return mirrored ? srcExtent - 1 - k : k;
    }
};

std::int64_t ClampToInt(std::int64_t v) { return std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX); }

bool IsDrawableHeader(const BITMAPINFOHEADER& h)
{
    return h.biSize == sizeof(BITMAPINFOHEADER) && h.biBitCount == 8 && h.biCompression == BI_RGB && h.biWidth > 0 &&
           h.biHeight > 0 && h.biClrUsed <= 256;
}

} // namespace

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    if (!hdc || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY)
        return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (!IsDrawableHeader(header))
        return 0;
    if (destWidth == 0 || destHeight == 0 || srcWidth == 0 || srcHeight == 0)
        return 0;
    toolkit::gdi::Surface* surface = hdc->Target();
    if (!surface)
        return 0;
    const int result = std::abs(srcHeight);

    const CPoint shift = hdc->GetViewportOrg() + hdc->TargetOffset();
    const Axis xs(std::int64_t{xDest} + shift.x, destWidth, xSrc, srcWidth);
    // Rows: destination row 0 is the top; source offset 0 is the top row of the part, which is
    // the highest stored row (the block is bottom-up).
    const Axis ys(std::int64_t{yDest} + shift.y, destHeight, ySrc, srcHeight);

    // The destination rectangle on the surface, limited to what the clip lets through.
    const toolkit::gdi::Region clip = hdc->EffectiveClip();
    const CRect clipBounds = clip.Bounds();
    CRect dest(static_cast<int>(ClampToInt(xs.destStart)), static_cast<int>(ClampToInt(ys.destStart)),
               static_cast<int>(ClampToInt(xs.destStart + xs.destExtent)),
               static_cast<int>(ClampToInt(ys.destStart + ys.destExtent)));
    CRect visible;
    if (!visible.IntersectRect(dest, clipBounds))
        return result;

    const std::int64_t width = header.biWidth;
    const std::int64_t height = header.biHeight;
    const std::int64_t stride = (width + 3) & ~std::int64_t{3};
    const auto* rows = static_cast<const BYTE*>(bits);

    // The colours of the table, once per call.
    Pixel colours[256] = {};
    const DWORD colourCount = header.biClrUsed ? header.biClrUsed : 256;
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + header.biSize);
    for (DWORD i = 0; i < colourCount; ++i)
        colours[i] = (Pixel{table[i].rgbRed} << 16) | (Pixel{table[i].rgbGreen} << 8) | table[i].rgbBlue;

    // The source column of every visible destination column, once per call. The map is monotonic,
    // so the columns with a source inside the DIB form one run [runLeft, runRight).
    std::vector<std::int32_t> columnMap(static_cast<size_t>(visible.Width()));
    int runLeft = visible.right;
    int runRight = visible.left;
    for (int x = visible.left; x < visible.right; ++x) {
        const std::int64_t column = xs.srcStart + xs.SourceOffset(x - xs.destStart);
        const bool inside = column >= 0 && column < width;
        columnMap[static_cast<size_t>(x - visible.left)] = inside ? static_cast<std::int32_t>(column) : 0;
        if (inside) {
            runLeft = std::min(runLeft, x);
            runRight = std::max(runRight, x + 1);
        }
    }
    if (runLeft >= runRight)
        return result;
    // Columns at their own size need no map look-up.
    const bool oneToOneColumns = xs.srcExtent == xs.destExtent && !xs.mirrored;

    for (const CRect& clipRect : clip.Rects()) {
        CRect part;
        if (!part.IntersectRect(visible, clipRect))
            continue;
        part.left = std::max<LONG>(part.left, runLeft);
        part.right = std::min<LONG>(part.right, runRight);
        if (part.IsRectEmpty())
            continue;
        const std::int32_t* map = columnMap.data() + (part.left - visible.left);
        const int count = part.Width();
        bool wrote = false;
        for (int y = part.top; y < part.bottom; ++y) {
            const std::int64_t fromTop = ys.SourceOffset(y - ys.destStart);
            const std::int64_t storedRow = ys.srcStart + ys.srcExtent - 1 - fromTop;
            if (storedRow < 0 || storedRow >= height)
                continue;
            const BYTE* in = rows + storedRow * stride;
            Pixel* out = surface->Row(y) + part.left;
            if (oneToOneColumns) {
                in += map[0];
                for (int i = 0; i < count; ++i)
                    out[i] = colours[in[i]];
            } else {
                for (int i = 0; i < count; ++i)
                    out[i] = colours[in[map[i]]];
            }
            wrote = true;
        }
        if (wrote)
            surface->MarkChanged(part);
    }
    return result;
}
