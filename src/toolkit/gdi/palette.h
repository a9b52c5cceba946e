// Logical palettes. The display is true colour: a palette keeps its entries and flags, answers
// nearest-index questions and resolves palette-index colours; realizing it maps nothing anew.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/base/win_types.h"
#include "toolkit/gdi/gdi_objects.h"

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
using LPPALETTEENTRY = PALETTEENTRY*;

constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

// A LOGPALETTE is a header followed by palNumEntries entries: allocate it with room for them.
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
using LPLOGPALETTE = LOGPALETTE*;

// The palette behind a handle.
struct HPALETTE__ {
    std::vector<PALETTEENTRY> entries;
};

constexpr UINT SYSPAL_ERROR = 0;
constexpr UINT SYSPAL_STATIC = 1;
constexpr UINT SYSPAL_NOSTATIC = 2;
constexpr UINT CLR_INVALID = 0xFFFFFFFF;

class CPalette : public CGdiObject {
public:
    CPalette() = default;
    ~CPalette() override = default;

    // From a LOGPALETTE of version 0x300 with 1 to 256 (or more) entries; FALSE if one exists.
    BOOL CreatePalette(const LOGPALETTE* logPalette);
    BOOL DeleteObject() override;
    HPALETTE GetSafeHandle() const { return m_Handle.get(); }
    operator HPALETTE() const { return m_Handle.get(); }

    int GetEntryCount() const;
    // Each returns the number of entries copied (0 on failure).
    UINT GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const;
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries);
    BOOL ResizePalette(UINT count);
    // The entry nearest to the colour by distance in RGB; the lowest index on a tie.
    UINT GetNearestPaletteIndex(COLORREF color) const;

private:
    std::unique_ptr<HPALETTE__> m_Handle;
};

// The display's palette interface (a true-colour display has no hardware palette).
UINT SetSystemPaletteUse(HDC hdc, UINT use);
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries);
