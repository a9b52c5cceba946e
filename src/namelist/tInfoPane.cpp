/*
 * Draws a background picture stretched to a stored rectangle, then the current text over it.
 * Drawing goes through a DC pointer that the DC-taking overloads set only for their own call, and
 * the other drawing methods do nothing while it is null.
 */
#include "namelist/tInfoPane.h"

#include <cstring>

#include "image/tDibPal.h"
#include "toolkit/base/ascii_case.h"
#include "toolkit/gdi/cdc.h"
#include "toolkit/gdi/font.h"

namespace {

// The pane's text: 17 points, as a character height at the DC's vertical resolution.
constexpr int kTextPoints = 17;
constexpr UINT kTextFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX; // 0x811

} // namespace

tInfoPane::tInfoPane() = default;

tInfoPane::~tInfoPane() = default;

void tInfoPane::Setup(CRect* rect, const char* bitmapFile, tDibPal* palette)
{
    if (rect)
        m_Rect = *rect;
    m_Background.Load(bitmapFile);
    m_Background.SetDstRect(m_Rect);
    m_pPalette = palette;
}

void tInfoPane::SetDC(CDC* dc) { m_pDC = dc; }

void tInfoPane::SetText(CDC* dc, const char* text, BOOL redraw)
{
    SetDC(dc);
    SetText(text, redraw);
    SetDC(nullptr);
}

void tInfoPane::Redraw(CDC* dc)
{
    SetDC(dc);
    Redraw();
    SetDC(nullptr);
}

void tInfoPane::SetText(const char* text, BOOL redraw)
{
    if (!text)
        text = "";
    // Text that is equal except for ASCII letter case keeps the old text and draws nothing, even
    // when a redraw is asked for.
    if (toolkit::EqualIgnoringAsciiCase(text, static_cast<const char*>(m_Text)))
        return;
    m_Text = text;
    if (redraw)
        Redraw();
}

void tInfoPane::DrawBackground()
{
    if (!m_pDC)
        return;
    if (m_pPalette) {
        m_pDC->SelectPalette(m_pPalette, FALSE);
        m_pDC->RealizePalette();
    }
    m_Background.Draw(m_pDC);
}

void tInfoPane::Redraw()
{
    if (!m_pDC)
        return;
    DrawBackground();

    LOGFONT description{};
    // A negative height asks for the character height. At 96 pixels per inch, MulDiv(17, 96, 72)
    // rounds 22.67 up to 23 pixels.
    description.lfHeight = -MulDiv(kTextPoints, m_pDC->GetDeviceCaps(LOGPIXELSY), 72);
    std::strncpy(description.lfFaceName, "Arial", LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&description);

    CFont* previous = m_pDC->SelectObject(&font);
    m_pDC->SetBkMode(TRANSPARENT);
    m_pDC->SetTextColor(RGB(0, 0, 0));
    CRect area = m_Rect;
    m_pDC->DrawText(m_Text, &area, kTextFormat);
    // The previous font goes back into the DC before the temporary one is deleted.
    m_pDC->SelectObject(previous);
    font.DeleteObject();
}
