// Drawing objects a device context selects: brushes, bitmaps and clip regions.
// Fonts (font.h) and palettes (palette.h) have their own headers.
#pragma once

#include <memory>

#include "toolkit/base/cobject.h"
#include "toolkit/base/geometry.h"
#include "toolkit/base/win_types.h"
#include "toolkit/gdi/region.h"
#include "toolkit/gdi/surface.h"

class CDC;
using HDC = CDC*;

class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() = default;
    virtual BOOL DeleteObject() { return FALSE; }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL DeleteObject() override;
    bool HasBrush() const { return m_Created; }
    COLORREF GetColor() const { return m_Color; }

private:
    bool m_Created = false;
    COLORREF m_Color = 0;
};

class CBitmap : public CGdiObject {
public:
    // A bitmap of the DC's kind (true colour), width x height, black.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL DeleteObject() override;
    toolkit::gdi::Surface* GetSurface() { return m_Surface.get(); }
    const toolkit::gdi::Surface* GetSurface() const { return m_Surface.get(); }

private:
    std::unique_ptr<toolkit::gdi::Surface> m_Surface;
};

// Region types answered by the clip functions.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    BOOL DeleteObject() override;
    bool HasRegion() const { return m_Created; }
    const toolkit::gdi::Region& GetRegion() const { return m_Region; }

private:
    bool m_Created = false;
    toolkit::gdi::Region m_Region;
};

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_PALETTE = 15;
