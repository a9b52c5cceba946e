// Device contexts: CDC draws into a surface (a window's back surface, or the bitmap selected into
// a memory DC) through a viewport origin and a clip region. It knows nothing of windows: the
// window system's DCs (window_dcs.h) attach it to a window's surface.
#pragma once

#include <optional>

#include "toolkit/base/cstring.h"
#include "toolkit/base/geometry.h"
#include "toolkit/gdi/font.h"
#include "toolkit/gdi/gdi_objects.h"
#include "toolkit/gdi/region.h"
#include "toolkit/gdi/surface.h"

class CFont;
class CPalette;

// Raster operations, modes and device capabilities.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

class CDC {
public:
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // A memory DC: draws into the bitmap selected into it (none until one is selected).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    HDC GetSafeHdc() { return this; }
    static CDC* FromHandle(HDC hdc) { return hdc; }

    // Objects. Each returns the object selected before (stock objects at first).
    CBrush* SelectObject(CBrush* brush);
    CBitmap* SelectObject(CBitmap* bitmap);
    CFont* SelectObject(CFont* font);
    int SelectObject(CRgn* region) { return SelectClipRgn(region); }
    CGdiObject* SelectStockObject(int index);
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    // Maps the selected palette into the display's palette; the number of entries mapped anew.
    // The display is true colour, so this is always 0.
    UINT RealizePalette();
    CBrush* GetCurrentBrush() const { return m_pBrush; }
    CFont* GetCurrentFont() const { return m_pFont; }
    CPalette* GetCurrentPalette() const { return m_pPalette; }
    CBitmap* GetCurrentBitmap() const { return m_pBitmap; }

    // Coordinates: device point = logical point + viewport origin.
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const { return m_ViewportOrg; }

    // Clipping. Regions are in device coordinates (the viewport origin does not move them); the
    // clip is always within what the DC may draw on (its window's visible part or update region).
    int SelectClipRgn(CRgn* region);
    int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;

    // Attributes.
    int SetBkMode(int mode);
    int GetBkMode() const { return m_BkMode; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_BkColor; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_TextColor; }
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return m_StretchMode; }
    int GetDeviceCaps(int index) const;

    // Drawing.
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    void FillRect(const RECT* rect, CBrush* brush);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop);
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF color);

    // Text (text.cpp): draws UTF-8 text in the selected font and text colour, clipped to the
    // rectangle unless DT_NOCLIP; returns the height of the text drawn.
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    CSize GetTextExtent(LPCSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;

    // --- For the toolkit's drawing code ---
    // The surface drawn on, or null (a memory DC without bitmap, the screen DC).
    toolkit::gdi::Surface* Target() const { return m_Target; }
    // Device coordinates of the DC's origin on its target surface (a child window's offset).
    CPoint TargetOffset() const { return m_TargetOffset; }
    // The pixels that may be written, in target-surface coordinates.
    toolkit::gdi::Region EffectiveClip() const;
    // Logical rectangle to target-surface rectangle.
    CRect LogicalToTarget(const CRect& logical) const;
    // The colour for a COLORREF: RGB values as they are, palette indices through the selected palette.
    toolkit::gdi::Pixel ResolveColor(COLORREF color) const;
    // Records that pixels of the target changed (window back surfaces show them after the message).
    void MarkChanged(const CRect& targetRect) const;

    // For window DCs: draw on `surface` at `offset`, limited to `systemClip` (target coordinates).
    void AttachToSurface(toolkit::gdi::Surface* surface, CPoint offset, const toolkit::gdi::Region& systemClip);
    void DetachSurface();

protected:
    toolkit::gdi::Surface* m_Target = nullptr;
    CPoint m_TargetOffset;
    toolkit::gdi::Region m_SystemClip;
    std::optional<toolkit::gdi::Region> m_UserClip; // relative to m_TargetOffset
    bool m_IsMemoryDC = false;
    bool m_IsScreenDC = false;
    CSize m_ScreenSize; // the screen DC's answer to HORZRES and VERTRES

private:
    // Fills a logical rectangle of the target with one pixel value, within the clip.
    void FillLogical(const CRect& logical, toolkit::gdi::Pixel value);

    CPoint m_ViewportOrg;
    CBrush* m_pBrush;
    CBitmap* m_pBitmap = nullptr;
    CFont* m_pFont = nullptr;
    CPalette* m_pPalette = nullptr;
    COLORREF m_TextColor = 0;
    COLORREF m_BkColor = RGB(255, 255, 255);
    int m_BkMode = OPAQUE;
    int m_StretchMode = BLACKONWHITE;
};
