// Fonts: CFont made from a LOGFONT description. The face is found through fontconfig ("Arial" gives
// its metric-compatible substitute) and drawn with FreeType (text.cpp).
#pragma once

#include <memory>

#include "toolkit/base/win_types.h"
#include "toolkit/gdi/gdi_objects.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    LONG lfHeight;     // < 0: character (em) height in pixels; > 0: cell height; 0: a default
    LONG lfWidth;      // average character width; 0 keeps the face's proportions (other values too)
    LONG lfEscapement; // not supported: text is always horizontal
    LONG lfOrientation;
    LONG lfWeight; // 0 or 400 normal, 700 bold
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
using LPLOGFONT = LOGFONT*;

constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FF_DONTCARE = 0;

// The metrics of the selected font, in pixels.
struct TEXTMETRIC {
    LONG tmHeight; // ascent + descent: the distance between lines
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading; // tmHeight minus the em height
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
};
using LPTEXTMETRIC = TEXTMETRIC*;

namespace toolkit::gdi {
class FontInstance;
}

class CFont : public CGdiObject {
public:
    CFont() = default;

    // FALSE when a font was already made, or no face at all can be found on the system.
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCSTR faceName);
    BOOL CreatePointFont(int pointSizeTenths, LPCSTR faceName, CDC* dc = nullptr);
    BOOL DeleteObject() override;
    int GetLogFont(LOGFONT* logFont) const;
    bool HasFont() const { return m_Instance != nullptr; }

    // The sized face the text code draws with (shared with every font of the same description).
    toolkit::gdi::FontInstance* GetInstance() const { return m_Instance.get(); }

private:
    LOGFONT m_LogFont{};
    std::shared_ptr<toolkit::gdi::FontInstance> m_Instance;
};
