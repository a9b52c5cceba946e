// CDC: objects, coordinates, clipping, attributes and the block drawing operations.
#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/gdi/cdc.h"
#include "toolkit/gdi/palette.h"

using toolkit::gdi::Pixel;
using toolkit::gdi::Region;
using toolkit::gdi::Surface;

namespace {

// Function-local statics, so each stock brush is one object, made on first use and shared by every
// DC; any index other than BLACK_BRUSH or NULL_BRUSH gives the white one.
CBrush& StockBrush(int index)
{
    static CBrush white(RGB(255, 255, 255));
    static CBrush black(RGB(0, 0, 0));
    static CBrush none;
    switch (index) {
    case BLACK_BRUSH: return black;
    case NULL_BRUSH: return none;
    default: return white;
    }
}

// NULLREGION when empty, else SIMPLEREGION or COMPLEXREGION, found by comparing the pieces' total
// area with the area of their bounds.
int RegionType(const Region& r)
{
    if (r.IsEmpty())
        return NULLREGION;
    // The rectangles are disjoint but not always merged: the region is simple when they fill
    // their bounds exactly.
    long long area = 0;
    for (const CRect& piece : r.Rects())
        area += static_cast<long long>(piece.Width()) * piece.Height();
    const CRect bounds = r.Bounds();
    // Two 5x10 pieces side by side fill 10x10 bounds (100 = 100, simple); three 5x5 pieces in an L
    // cover 75 of 100 (complex).
    return area == static_cast<long long>(bounds.Width()) * bounds.Height() ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

// Every DC starts on the white stock brush, and SelectObject(CBrush*) replaces null with it, so
// m_pBrush is never null.
CDC::CDC()
    : m_pBrush(&StockBrush(WHITE_BRUSH))
{}

CDC::~CDC() = default;

// The source DC is not used: this only marks the DC as a memory DC, which gets a target once a
// bitmap with a surface is selected. It fails on a DC that has a target or is already a memory DC.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    if (m_Target || m_IsMemoryDC)
        return FALSE;
    m_IsMemoryDC = true;
    return TRUE;
}

// Clears the target, bitmap and memory-DC state, so CreateCompatibleDC can succeed on this DC
// again.
BOOL CDC::DeleteDC()
{
    DetachSurface();
    m_pBitmap = nullptr;
    m_IsMemoryDC = false;
    return TRUE;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    CBrush* old = m_pBrush;
    m_pBrush = brush ? brush : &StockBrush(WHITE_BRUSH);
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // Only memory DCs take bitmaps; any other DC returns null and keeps its state.
    if (!m_IsMemoryDC)
        return nullptr;
    CBitmap* old = m_pBitmap;
    m_pBitmap = bitmap;
    // The whole bitmap may be drawn on. A bitmap without a surface detaches the DC, so drawing
    // calls then fail.
    if (bitmap && bitmap->GetSurface()) {
        m_Target = bitmap->GetSurface();
        m_SystemClip = Region(m_Target->Bounds());
    } else {
        DetachSurface();
    }
    m_TargetOffset = CPoint();
    return old;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* old = m_pFont;
    m_pFont = font;
    return old;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    if (index == WHITE_BRUSH || index == BLACK_BRUSH || index == NULL_BRUSH)
        return SelectObject(&StockBrush(index));
    return nullptr;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL)
{
    CPalette* old = m_pPalette;
    m_pPalette = palette;
    return old;
}

UINT CDC::RealizePalette() { return 0; }

CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint old = m_ViewportOrg;
    m_ViewportOrg = CPoint(x, y);
    return old;
}

int CDC::SelectClipRgn(CRgn* region)
{
    if (region && region->HasRegion())
        m_UserClip = region->GetRegion();
    else
        m_UserClip.reset();
    // Returns the kind of the resulting effective clip, system clip included, not the kind of the
    // region passed; NULLREGION on a DC without a target.
    return RegionType(EffectiveClip());
}

Region CDC::EffectiveClip() const
{
    if (!m_Target)
        return {};
    Region clip = m_SystemClip;
    if (m_UserClip) {
        Region user = *m_UserClip;
        // With target offset (100,50), a user clip (0,0,20,20) becomes (100,50,120,70) on the
        // target, before the system clip and the surface bounds cut it.
        user.Offset(m_TargetOffset.x, m_TargetOffset.y);
        clip.Intersect(user);
    }
    clip.Intersect(m_Target->Bounds());
    return clip;
}

int CDC::GetClipBox(LPRECT rect) const
{
    const Region clip = EffectiveClip();
    CRect box = clip.Bounds();
    if (!box.IsRectEmpty())
        box.OffsetRect(-(m_TargetOffset.x + m_ViewportOrg.x), -(m_TargetOffset.y + m_ViewportOrg.y));
    if (rect)
        *rect = box;
    return RegionType(clip);
}

BOOL CDC::PtVisible(int x, int y) const
{
    // The same mapping as LogicalToTarget: the logical point plus the viewport origin plus the
    // target offset.
    const POINT p{x + m_ViewportOrg.x + m_TargetOffset.x, y + m_ViewportOrg.y + m_TargetOffset.y};
    return EffectiveClip().Contains(p) ? TRUE : FALSE;
}

int CDC::SetBkMode(int mode)
{
    const int old = m_BkMode;
    m_BkMode = mode;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    const COLORREF old = m_BkColor;
    m_BkColor = color;
    return old;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF old = m_TextColor;
    m_TextColor = color;
    return old;
}

int CDC::SetStretchBltMode(int mode)
{
    const int old = m_StretchMode;
    m_StretchMode = mode;
    return old;
}

// Fixed answers for a 96 dpi, 32-bit true-colour device without a palette. HORZRES and VERTRES
// give the surface size when the DC draws on a surface and is not the screen DC, else
// m_ScreenSize.
int CDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1; // more than 256 colours
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case RASTERCAPS: return RC_BITBLT | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case HORZRES: return m_Target && !m_IsScreenDC ? m_Target->Width() : m_ScreenSize.cx;
    case VERTRES: return m_Target && !m_IsScreenDC ? m_Target->Height() : m_ScreenSize.cy;
    default: return 0;
    }
}

CRect CDC::LogicalToTarget(const CRect& logical) const
{
    CRect r = logical;
    r.OffsetRect(m_ViewportOrg.x + m_TargetOffset.x, m_ViewportOrg.y + m_TargetOffset.y);
    return r;
}

Pixel CDC::ResolveColor(COLORREF color) const
{
    // A top byte of 1 marks a PALETTEINDEX value: PALETTEINDEX(5) is 0x01000005 and reads entry 5
    // of the selected palette, or black when none is selected. For other colours the top byte is
    // dropped.
    if ((color >> 24) == 1) {
        PALETTEENTRY entry{0, 0, 0, 0};
        if (m_pPalette)
            m_pPalette->GetPaletteEntries(color & 0xFFFF, 1, &entry);
        return toolkit::gdi::PixelFromColor(RGB(entry.peRed, entry.peGreen, entry.peBlue));
    }
    return toolkit::gdi::PixelFromColor(color & 0x00FFFFFF);
}

void CDC::MarkChanged(const CRect& targetRect) const
{
    if (m_Target)
        m_Target->MarkChanged(targetRect);
}

void CDC::AttachToSurface(Surface* surface, CPoint offset, const Region& systemClip)
{
    m_Target = surface;
    m_TargetOffset = offset;
    m_SystemClip = systemClip;
}

void CDC::DetachSurface()
{
    m_Target = nullptr;
    m_SystemClip.Clear();
    m_TargetOffset = CPoint();
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    // Without a surface, the screen DC reports success and draws nothing; other DCs fail. Raster
    // operations other than these three also fail.
    if (!m_Target)
        return m_IsScreenDC ? TRUE : FALSE;
    Pixel value;
    switch (rop) {
    case PATCOPY:
        if (!m_pBrush || !m_pBrush->HasBrush())
            return TRUE; // the hollow brush paints nothing
        value = ResolveColor(m_pBrush->GetColor());
        break;
    case BLACKNESS: value = 0; break;
    case WHITENESS: value = 0xFFFFFF; break;
    default: return FALSE;
    }
    CRect r(x, y, x + width, y + height);
    // Negative sizes fill to the left or upward: x 10 with width -4 becomes columns 6 to 9.
    r.NormalizeRect();
    FillLogical(r, value);
    return TRUE;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    if (rect && m_Target)
        FillLogical(*rect, ResolveColor(color));
}

void CDC::FillLogical(const CRect& logical, Pixel value)
{
    const CRect target = LogicalToTarget(logical);
    const Region clipRegion = EffectiveClip();
    // Each piece of the clip is filled on its own. The pieces are disjoint, so no pixel is written
    // twice.
    for (const CRect& clip : clipRegion.Rects()) {
        CRect part;
        if (part.IntersectRect(target, clip))
            m_Target->Fill(part, value);
    }
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
    const CRect r(x, y, x + width, y + height);
    FillSolidRect(&r, color);
}

void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    // Only brushes that have a colour draw; a hollow brush leaves the rectangle as it is.
    if (brush && brush->HasBrush())
        FillSolidRect(rect, brush->GetColor());
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop)
{
    // Other raster operations ignore the source and go through PatBlt.
    if (rop != SRCCOPY)
        return PatBlt(x, y, width, height, rop);
    if (!m_Target || !source || !source->m_Target)
        return FALSE;
    if (width <= 0 || height <= 0)
        return TRUE;
    const CRect dest = LogicalToTarget(CRect(x, y, x + width, y + height));
    const CRect src = source->LogicalToTarget(CRect(xSource, ySource, xSource + width, ySource + height));
    const int dx = src.left - dest.left;
    const int dy = src.top - dest.top;
    // Only destination pixels whose source pixel exists are written.
    CRect srcInDest = source->m_Target->Bounds();
    // The source surface's bounds, moved into destination coordinates: with dest at (10,10) and
    // src at (0,0), dx is -10, and a 100x100 source covers (10,10,110,110).
    srcInDest.OffsetRect(-dx, -dy);
    CRect limit;
    if (!limit.IntersectRect(dest, srcInDest))
        return TRUE;

    const Surface* from = source->m_Target;
    std::vector<Pixel> copy;
    // Copying row by row over an overlapping part of one surface would read rows already
    // overwritten, and memcpy on overlapping ranges is undefined.
    if (from == m_Target) {
        // The same surface: read everything before writing.
        copy.assign(from->Row(0),
                    from->Row(0) + static_cast<size_t>(from->Width()) * static_cast<size_t>(from->Height()));
    }
    const Region clipRegion = EffectiveClip();
    for (const CRect& clip : clipRegion.Rects()) {
        CRect part;
        if (!part.IntersectRect(limit, clip))
            continue;
        for (int row = part.top; row < part.bottom; ++row) {
            const Pixel* in = copy.empty()
                                  ? from->Row(row + dy) + part.left + dx
                                  : copy.data() + static_cast<size_t>(row + dy) * from->Width() + part.left + dx;
            std::memcpy(m_Target->Row(row) + part.left, in, sizeof(Pixel) * static_cast<size_t>(part.Width()));
        }
        m_Target->MarkChanged(part);
    }
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    // Unlike SetPixel, reading checks only the surface bounds, not the clip.
    if (!m_Target)
        return CLR_INVALID;
    const CRect t = LogicalToTarget(CRect(x, y, x + 1, y + 1));
    if (!m_Target->Bounds().PtInRect(t.TopLeft()))
        return CLR_INVALID;
    return toolkit::gdi::ColorFromPixel(m_Target->At(t.left, t.top));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    if (!m_Target)
        return CLR_INVALID;
    const CRect t = LogicalToTarget(CRect(x, y, x + 1, y + 1));
    if (!EffectiveClip().Contains(t.TopLeft()))
        return CLR_INVALID;
    m_Target->Row(t.top)[t.left] = ResolveColor(color);
    m_Target->MarkChanged(t);
    // The colour read back from the stored pixel, not the one asked for.
    return toolkit::gdi::ColorFromPixel(m_Target->At(t.left, t.top));
}
