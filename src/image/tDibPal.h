// tDibPal: the logical palette made from a picture's colour table, every entry flagged
// PC_NOCOLLAPSE; one palette (one handle) serves the whole run, updated from each new picture.
#pragma once

#include "toolkit/gdi/palette.h"

class tDib;

class tDibPal : public CPalette {
public:
    tDibPal() = default;
    ~tDibPal() override = default;

    // Creates the palette from the picture's colour table (its colour count of entries).
    BOOL BuildFrom(tDib* image);
    // Overwrites the first entries with the picture's colours; the number of entries set (at most
    // as many as the palette has), 0 on failure. Handle and size stay.
    int UpdateFrom(tDib* image);
    // Turns the palette into a copy of the system palette, static colours at both ends; FALSE on
    // a display without a hardware palette.
    BOOL MakeIdentity();
};

// The flags of an identity palette of `paletteSize` entries on a display with `staticColors`
// static colours: 0 for the first and last staticColors / 2 entries, PC_NOCOLLAPSE between.
void SetIdentityFlags(PALETTEENTRY* entries, int paletteSize, int staticColors);
