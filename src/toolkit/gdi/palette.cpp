/*
 * Manages logical palettes owned through a unique HPALETTE__ that holds the entries. CreatePalette
 * must succeed first; until then the other members return 0, FALSE or CLR_INVALID. Reads and
 * writes are clamped to the current entry count. The system-palette functions always report none.
 */
#include "toolkit/gdi/palette.h"

#include <algorithm>

BOOL CPalette::CreatePalette(const LOGPALETTE* logPalette)
{
    // Fails on a second create, a null pointer, a version other than 0x300 or zero entries.
    if (m_Handle || !logPalette || logPalette->palVersion != 0x300 || logPalette->palNumEntries == 0)
        return FALSE;
    m_Handle = std::make_unique<HPALETTE__>();
    // Reads palNumEntries entries from the trailing array, which the caller must have allocated to
    // that length.
    m_Handle->entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
    return TRUE;
}

BOOL CPalette::DeleteObject()
{
    const BOOL had = m_Handle ? TRUE : FALSE;
    m_Handle.reset();
    return had;
}

int CPalette::GetEntryCount() const { return m_Handle ? static_cast<int>(m_Handle->entries.size()) : 0; }

UINT CPalette::GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const
{
    if (!m_Handle || !entries)
        return 0;
    const UINT size = static_cast<UINT>(m_Handle->entries.size());
    if (start >= size)
        return 0;
    // Clamped to the entries left: with 16 entries, start 10 and count 10 copy 6.
    const UINT n = std::min(count, size - start);
    std::copy_n(m_Handle->entries.begin() + start, n, entries);
    return n;
}

UINT CPalette::SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries)
{
    if (!m_Handle || !entries)
        return 0;
    const UINT size = static_cast<UINT>(m_Handle->entries.size());
    if (start >= size)
        return 0;
    const UINT n = std::min(count, size - start);
    std::copy_n(entries, n, m_Handle->entries.begin() + start);
    return n;
}

BOOL CPalette::ResizePalette(UINT count)
{
    if (!m_Handle || count == 0)
        return FALSE;
    // Growing appends black entries with no flags; shrinking discards the tail.
    m_Handle->entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

UINT CPalette::GetNearestPaletteIndex(COLORREF color) const
{
    if (!m_Handle || m_Handle->entries.empty())
        return CLR_INVALID;
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    UINT best = 0;
    // -1 means no candidate yet, since real distances are never negative.
    long bestDistance = -1;
    for (UINT i = 0; i < m_Handle->entries.size(); ++i) {
        const PALETTEENTRY& e = m_Handle->entries[i];
        // Squared RGB distance, at most 3 x 255² = 195075, which fits in long. For colour
        // (250,0,0), entry (255,0,0) scores 25 and (200,0,0) scores 2500, so the first wins.
        const long dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
        const long distance = dr * dr + dg * dg + db * db;
        // Strict less-than keeps the lower index when two entries tie.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

UINT SetSystemPaletteUse(HDC, UINT)
{
    // A true-colour display has no system palette to share.
    return SYSPAL_ERROR;
}

// Always reports 0 entries copied.
UINT GetSystemPaletteEntries(HDC, UINT, UINT, LPPALETTEENTRY) { return 0; }
