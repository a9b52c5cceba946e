// The title layer of list.txt: the "Wrenhollow" section's keys read with the profile reader, the
// numbers taken as atol takes them where a long has 32 bits, and the colour parts cut to their low
// 8 bits.
#pragma once

#include "toolkit/base/cstring.h"
#include "toolkit/base/win_types.h"
#include "toolkit/text/code_page.h"

struct tTitleSettings {
    // The title's text as read (at most kValueSize - 1 bytes of the file, decoded into UTF-8), its size in points and colour.
    CString title;
    int fontSize = 24;
    COLORREF color = 0;
    // The numbers as written, before the colour parts lose all but their low 8 bits.
    long red = 0;
    long green = 0;
    long blue = 255;
    // What of the title's bytes did not fit the content's code page.
    toolkit::text::DecodeProblems titleProblems;

    static constexpr int kValueSize = 250;
};

// The section every title key lives in.
inline constexpr const char* kTitleSection = "Wrenhollow";

// Reads the title settings of "WH_Data\list.txt" below the current directory; a missing file,
// section or key gives the key's default ("Moonweir", 24, red 0, green 0, blue 255).
tTitleSettings ReadTitleSettings();
