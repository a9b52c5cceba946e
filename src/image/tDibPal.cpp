/*
 * Builds and refreshes a logical palette from a tDib's colour table, and can turn that palette
 * into a copy of the display's system palette. BuildFrom creates the palette handle from the
 * picture's colours. UpdateFrom writes later pictures' colours into that same handle without
 * resizing it. MakeIdentity realizes the palette, reads the system palette back, flags its entries
 * and resizes the palette to the hardware size.
 */
#include "image/tDibPal.h"

#include <cstddef>
#include <new>
#include <vector>

#include "image/tDib.h"
#include "toolkit/window/window_dcs.h"
#include "toolkit/system/diag.h"

namespace {

// The colour count of a picture, never beyond the 256 slots its block has.
int ColorsOf(const tDib* image)
{
    // CountDibColors passes biClrUsed through, so a header claiming 300 colours is cut to 256
    // here, and no caller reads past the block's table.
    const int count = image ? image->GetColorCount() : 0;
    return count > tDib::kColorSlots ? tDib::kColorSlots : count;
}

PALETTEENTRY EntryFrom(const RGBQUAD& slot)
{
    return PALETTEENTRY{slot.rgbRed, slot.rgbGreen, slot.rgbBlue, PC_NOCOLLAPSE};
}

constexpr int kMostHardwareEntries = 256;

} // namespace

void SetIdentityFlags(PALETTEENTRY* entries, int paletteSize, int staticColors)
{
    const int half = staticColors / 2;
    // With 256 entries and 20 static colours, half is 10: entries 0-9 and 246-255 get flag 0, and
    // 10-245 get PC_NOCOLLAPSE.
    for (int i = 0; i < paletteSize; ++i)
        entries[i].peFlags = (i < half || i >= paletteSize - half) ? 0 : PC_NOCOLLAPSE;
}

BOOL tDibPal::BuildFrom(tDib* image)
{
    const int count = ColorsOf(image);
    // Zero covers a null picture and a bit count other than 1, 4 or 8 with no biClrUsed; it also
    // keeps count - 1 below from going negative.
    if (count == 0) {
        TRACE("No color table");
        return FALSE;
    }
    // LOGPALETTE declares one entry; the others follow it.
    const std::size_t bytes = sizeof(LOGPALETTE) + static_cast<std::size_t>(count - 1) * sizeof(PALETTEENTRY);
    BYTE* buffer = new (std::nothrow) BYTE[bytes];
    if (!buffer) {
        TRACE("Out of memory for logpal");
        return FALSE;
    }
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(buffer);
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = static_cast<WORD>(count);
    const RGBQUAD* table = image->GetColorTable();
    for (int i = 0; i < count; ++i)
        logPalette->palPalEntry[i] = EntryFrom(table[i]);
    const BOOL created = CreatePalette(logPalette);
    // The buffer is freed whether or not creation succeeded.
    delete[] buffer;
    return created;
}

int tDibPal::UpdateFrom(tDib* image)
{
    const int count = ColorsOf(image);
    if (count == 0) {
        TRACE("No color table");
        return 0;
    }
    PALETTEENTRY* entries = new (std::nothrow) PALETTEENTRY[static_cast<std::size_t>(count)];
    if (!entries) {
        TRACE("Out of memory for pal entry table");
        return 0;
    }
    const RGBQUAD* table = image->GetColorTable();
    for (int i = 0; i < count; ++i)
        entries[i] = EntryFrom(table[i]);
    // A picture with more colours than the palette has entries sets only those that fit.
    const UINT set = SetPaletteEntries(0, static_cast<UINT>(count), entries);
    delete[] entries;
    return static_cast<int>(set);
}

BOOL tDibPal::MakeIdentity()
{
    CClientDC screen(nullptr);
    BOOL result = FALSE;
    // On a display without a palette, the palette is left untouched.
    if (!(screen.GetDeviceCaps(RASTERCAPS) & RC_PALETTE)) {
        TRACE("Not a palettized device");
        return result;
    }
    const int staticColors = screen.GetDeviceCaps(NUMCOLORS);
    const int paletteSize = screen.GetDeviceCaps(SIZEPALETTE);
    // A hardware palette larger than a byte can index is not handled either.
    if (staticColors > kMostHardwareEntries || paletteSize < 1 || paletteSize > kMostHardwareEntries)
        return result;

    SetSystemPaletteUse(screen.GetSafeHdc(), SYSPAL_NOSTATIC);
    SetSystemPaletteUse(screen.GetSafeHdc(), SYSPAL_STATIC);

    // Realizing this palette on the screen places its colours in the system palette before those
    // entries are read back below; the old palette is selected again afterwards.
    CPalette* old = screen.SelectPalette(this, FALSE);
    screen.RealizePalette();
    screen.SelectPalette(old, FALSE);

    std::vector<PALETTEENTRY> entries(static_cast<std::size_t>(paletteSize), PALETTEENTRY{0, 0, 0, 0});
    GetSystemPaletteEntries(screen.GetSafeHdc(), 0, static_cast<UINT>(paletteSize), entries.data());
    SetIdentityFlags(entries.data(), paletteSize, staticColors);
    // Resizing first lets SetPaletteEntries set all paletteSize entries, rather than only as many
    // as the palette already had.
    ResizePalette(static_cast<UINT>(paletteSize));
    SetPaletteEntries(0, static_cast<UINT>(paletteSize), entries.data());
    result = TRUE;
    return result;
}
