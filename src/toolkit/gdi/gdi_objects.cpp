/*
 * Keeps the state of brushes, bitmaps and rectangular regions. Each Create call fails with FALSE
 * while its object already exists. DeleteObject returns whether something existed and clears it,
 * so the object can be created again.
 */
#include "toolkit/gdi/gdi_objects.h"

#include <algorithm>

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    if (m_Created)
        return FALSE;
    m_Color = color;
    m_Created = true;
    return TRUE;
}

BOOL CBrush::DeleteObject()
{
    const BOOL had = m_Created ? TRUE : FALSE;
    m_Created = false;
    return had;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    // A zero size is allowed and becomes 1, so 0 x 5 gives a 1 x 5 surface; a negative size or an
    // existing surface fails. The dc argument is not read.
    if (m_Surface || width < 0 || height < 0)
        return FALSE;
    m_Surface = std::make_unique<toolkit::gdi::Surface>(std::max(width, 1), std::max(height, 1));
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    const BOOL had = m_Surface ? TRUE : FALSE;
    m_Surface.reset();
    return had;
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    if (m_Created)
        return FALSE;
    CRect r(left, top, right, bottom);
    // Normalizing first lets corners given in either order, such as (10,10,0,0), describe the same
    // rectangle as (0,0,10,10).
    r.NormalizeRect();
    m_Region = toolkit::gdi::Region(r);
    m_Created = true;
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CRgn::DeleteObject()
{
    const BOOL had = m_Created ? TRUE : FALSE;
    m_Created = false;
    // Clearing the rectangles as well as the flag means a deleted region reads back as empty
    // through GetRegion.
    m_Region.Clear();
    return had;
}
