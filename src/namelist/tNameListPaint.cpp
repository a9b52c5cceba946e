// tNameList: composing the list off screen and feeding the pane and the button.
#include "image/tDib.h"
#include "image/tDibPal.h"
#include "namelist/tActionButtonHost.h"
#include "namelist/tNameList.h"
#include "toolkit/base/ascii_case.h"
#include "toolkit/window/win_app.h"

namespace {

// Centred, first line at the top (vertical centring does nothing without single-line mode), "&"
// drawn as itself: 0x805.
constexpr UINT kRowFormat = DT_CENTER | DT_VCENTER | DT_NOPREFIX;
constexpr COLORREF kShadowColor = RGB(255, 255, 255);
constexpr COLORREF kRowColor = RGB(0, 0, 255);
constexpr COLORREF kBandColor = RGB(255, 0, 0);

} // namespace

int tNameList::VisibleRows() const
{
    const int height = m_Rect.Height();
    return height / m_RowHeight + (height % m_RowHeight != 0 ? 1 : 0);
}

int tNameList::PageRows() const
{
    const int half = m_Rect.Height() / 2;
    return half / m_RowHeight + (half % m_RowHeight != 0 ? 1 : 0);
}

int tNameList::BandTop() const { return (VisibleRows() / 2) * m_RowHeight; }

void tNameList::Paint(CDC* dc, int offset)
{
    if (!m_Active)
        return;
    const int width = m_Rect.Width();
    const int height = m_Rect.Height();
    if (m_pPalette) {
        m_OffscreenDC.SelectPalette(m_pPalette, FALSE);
        m_OffscreenDC.RealizePalette();
    }
    if (m_pBackground) {
        // The strip of the background under the list; the picture keeps its own rectangles.
        const CRect source = m_pBackground->GetSrcRect();
        const CRect destination = m_pBackground->GetDstRect();
        m_pBackground->DrawPart(&m_OffscreenDC, m_Rect, CRect(0, 0, width, height));
        m_pBackground->SetSrcRect(source);
        m_pBackground->SetDstRect(destination);
    } else {
        m_OffscreenDC.FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
    }

    if (offset != -1)
        m_ScrollOffset = offset;
    else if (!m_Glide)
        m_ScrollOffset = m_Selected * m_RowHeight;
    DrawEntries(m_ScrollOffset);
    if (dc)
        dc->BitBlt(m_Rect.left, m_Rect.top, width, height, &m_OffscreenDC, 0, 0, SRCCOPY);

    FollowSettledSelection(dc);
}

void tNameList::DrawEntries(int offset)
{
    const int rows = VisibleRows();
    const int first = offset / m_RowHeight - rows / 2;
    // One row more than fit, since a row may be cut at the top and another at the bottom.
    const int last = first + rows + 1;
    int y = -(offset % m_RowHeight);
    for (int index = first; index <= last; ++index, y += m_RowHeight) {
        if (const CString* name = GetEntry(index))
            DrawRow(*name, y);
    }
}

void tNameList::DrawRow(const CString& name, int y)
{
    const int width = m_Rect.Width();
    const int height = m_Rect.Height();
    const int bandTop = BandTop();
    CRgn whole;
    whole.CreateRectRgn(0, 0, width, height);
    CRgn band;
    band.CreateRectRgn(0, bandTop, width, bandTop + m_RowHeight);

    m_OffscreenDC.SetBkMode(TRANSPARENT);
    m_OffscreenDC.SelectClipRgn(&whole);
    // The shadow's rectangle starts 2 pixels further right: centred, it lies 1 right and 2 down.
    CRect shadow(2, y + 2, width, height);
    m_OffscreenDC.SetTextColor(kShadowColor);
    m_OffscreenDC.DrawText(name, &shadow, kRowFormat);

    CRect row(0, y, width, height);
    m_OffscreenDC.SetTextColor(kRowColor);
    m_OffscreenDC.DrawText(name, &row, kRowFormat);

    // Drawn again inside the band only: the part of the name in the band turns red.
    m_OffscreenDC.SelectClipRgn(&band);
    m_OffscreenDC.SetTextColor(kBandColor);
    m_OffscreenDC.DrawText(name, &row, kRowFormat);
    m_OffscreenDC.SelectClipRgn(&whole);
}

void tNameList::FollowSettledSelection(CDC* dc)
{
    if (TimeSinceSelect() <= kSettleMilliseconds)
        return;
    m_FollowPending = false;
    char info[kInfoSize];
    GetInfo(info, kInfoSize, -1);
    m_InfoPane.SetText(dc, info, TRUE);

    char button[2];
    GetButton(button, m_Selected);
    button[0] = toolkit::UpperAscii(button[0]);
    if (m_pButtonHost)
        m_pButtonHost->ShowActionButton(button[0]);
    if (m_RestToTell) {
        m_RestToTell = false;
        if (m_pSelectionListener)
            m_pSelectionListener->SelectionRested(m_Selected);
    }
}
