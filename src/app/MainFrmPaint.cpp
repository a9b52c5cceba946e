// The main window's looks: black around the centred picture, the menu's title, buttons, list and
// pane; the palette messages; the focus, which the menu's music follows.
#include <cstring>

#include "app/MainFrm.h"
#include "app/MenuVoice.h"
#include "toolkit/gdi/font.h"

// Paints the window in two passes: the erase fills it black and draws the background at the
// centred area's corner, then the paint posts the delayed sound and voice notices and, on the menu
// only, draws the title, buttons, list and info pane on top. Each DC first selects and realizes
// the shared palette. On the menu, gaining focus starts the music and losing it stops it.
BOOL CMainFrame::OnEraseBkgnd(CDC* dc)
{
    dc->SetViewportOrg(0, 0);
    dc->SelectPalette(&m_Palette, FALSE);
    dc->RealizePalette();
    CBrush* old = static_cast<CBrush*>(dc->SelectStockObject(BLACK_BRUSH));
    CRect clip;
    dc->GetClipBox(&clip);
    // With the origin at zero, the clip box is in window coordinates, so the black reaches the
    // whole exposed region, the borders around the area included.
    dc->PatBlt(clip.left, clip.top, clip.Width(), clip.Height(), PATCOPY);
    dc->SelectObject(old);
    dc->SetViewportOrg(GetAreaOrigin());
    m_Background.Draw(dc);
    dc->SetViewportOrg(0, 0);
    return TRUE;
}

void CMainFrame::OnPaint()
{
    CPaintDC dc(this);
    dc.SelectPalette(&m_Palette, FALSE);
    dc.RealizePalette();
    dc.SetViewportOrg(GetAreaOrigin());
    // This post repeats on every paint until OnStartScreenSound clears m_SoundDue, so the sound
    // starts once.
    if (m_SoundDue != tScreen::None)
        PostMessage(kStartScreenSoundMessage, static_cast<WPARAM>(m_SoundDue), 0);
    if (!m_VoiceStartAsked) {
        m_VoiceStartAsked = true;
        PostMessage(kStartVoiceMessage, 0, 0);
    }
    if (GetScreen() != tScreen::Menu)
        return; // the erase drew the picture; the video window paints itself
    DrawTitle(&dc);
    for (tImageButton* button : {&m_QuitButton, &m_InstallButton, &m_RunButton})
        button->DrawState(&dc);
    m_NameList.SetGlide(MenuGlides());
    m_NameList.Paint(&dc, -1);
    m_NameList.m_InfoPane.Redraw(&dc);
}

void CMainFrame::DrawTitle(CDC* dc)
{
    LOGFONT description;
    std::memset(&description, 0, sizeof description);
    // A negative height asks for character height, not cell height; for example, 24 points at 96
    // dots per inch gives -32 pixels.
    description.lfHeight = -MulDiv(m_TitleFontSize, dc->GetDeviceCaps(LOGPIXELSY), 72);
    std::strcpy(description.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&description);
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_TitleColor);
    CRect titleRect(14, 8, 625, 83);
    dc->DrawText(m_Title, &titleRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectObject(old);
}

BOOL CMainFrame::OnQueryNewPalette()
{
    CClientDC dc(this);
    dc.SelectPalette(&m_Palette, FALSE);
    const UINT changed = dc.RealizePalette();
    if (changed)
        Invalidate(FALSE);
    return static_cast<BOOL>(changed);
}

void CMainFrame::OnPaletteChanged(CWnd* focusWnd)
{
    // Ignores the change this window's own realization caused, which would otherwise set off
    // another realization and repaint.
    if (focusWnd == this)
        return;
    CClientDC dc(this);
    dc.SelectPalette(&m_Palette, FALSE);
    if (dc.RealizePalette())
        Invalidate(FALSE);
}

void CMainFrame::OnSetFocus(CWnd* oldWnd)
{
    CFrameWnd::OnSetFocus(oldWnd);
    if (GetScreen() == tScreen::Menu)
        StartMusic();
}

void CMainFrame::OnKillFocus(CWnd* newWnd)
{
    CFrameWnd::OnKillFocus(newWnd);
    if (GetScreen() == tScreen::Menu)
        StopMusic();
}
