/*
 * Builds a LOGFONT from the caller's arguments, asks the font engine for the shared sized face
 * that matches it, and keeps both the description and the face. A CFont accepts only one Create
 * call until DeleteObject empties it again.
 */
#include "toolkit/gdi/font.h"

#include <cstring>

#include "toolkit/gdi/cdc.h"
#include "toolkit/gdi/font_engine.h"

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (m_Instance || !logFont)
        return FALSE;
    std::shared_ptr<toolkit::gdi::FontInstance> instance = toolkit::gdi::FindFontInstance(*logFont);
    if (!instance)
        return FALSE;
    m_LogFont = *logFont;
    // The face name is cut to 31 characters and terminated, even when the caller filled all 32
    // bytes.
    m_LogFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    // The object is changed only on success, so a failed call leaves it empty.
    m_Instance = std::move(instance);
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCSTR faceName)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCSTR faceName, CDC* dc)
{
    const int pixelsPerInch = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    LOGFONT lf{};
    // The result is negative, so it is a character height: 120 tenths at 96 pixels per inch gives
    // MulDiv(120, 96, 720) = 16, so lfHeight is -16.
    lf.lfHeight = -MulDiv(pointSizeTenths, pixelsPerInch, 720);
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::DeleteObject()
{
    const BOOL had = m_Instance ? TRUE : FALSE;
    m_Instance.reset();
    m_LogFont = LOGFONT{};
    return had;
}

int CFont::GetLogFont(LOGFONT* logFont) const
{
    if (!m_Instance || !logFont)
        return 0;
    *logFont = m_LogFont;
    // Returns the number of bytes copied, or 0 when no face is held.
    return static_cast<int>(sizeof(LOGFONT));
}
