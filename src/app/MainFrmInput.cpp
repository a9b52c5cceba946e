// The main window's input: mouse and keys go to the buttons and the list on the main menu, the
// timer glides the list, and the menu's commands start the chosen entry's program.
#include "app/MainFrm.h"
#include "app/MenuVoice.h"
#include "app/Vestibule.h"
#include "toolkit/system/process.h"

void CMainFrame::PrepareButtonDC(CDC& dc)
{
    dc.SelectPalette(&m_Palette, FALSE);
    dc.RealizePalette();
    dc.SetViewportOrg(GetAreaOrigin());
}

void CMainFrame::OnLButtonDown(UINT flags, CPoint point)
{
    if (GetScreen() == tScreen::Menu) {
        CClientDC dc(this);
        PrepareButtonDC(dc);
        CPoint p = point - GetAreaOrigin();
        for (tImageButton* button : {&m_QuitButton, &m_InstallButton, &m_RunButton})
            button->OnLButtonDown(&dc, p);
        m_NameList.OnLButtonDown(&p);
    }
    CFrameWnd::OnLButtonDown(flags, point);
}

void CMainFrame::OnLButtonUp(UINT flags, CPoint point)
{
    CClientDC dc(this);
    PrepareButtonDC(dc);
    CPoint p = point - GetAreaOrigin();
    // The release that ends the intro picture goes on to the menu it opens.
    if (GetScreen() == tScreen::IntroPicture)
        SetScreen(tScreen::Menu);
    if (GetScreen() == tScreen::Menu) {
        if (m_QuitButton.OnLButtonUp(&dc, p))
            PostMessage(WM_CLOSE);
        if (m_InstallButton.OnLButtonUp(&dc, p))
            RunSelection();
        if (m_RunButton.OnLButtonUp(&dc, p))
            RunSelection();
        m_NameList.OnLButtonUp(&p);
    }
    CFrameWnd::OnLButtonUp(flags, point);
}

void CMainFrame::OnMouseMove(UINT flags, CPoint point)
{
    CClientDC dc(this);
    PrepareButtonDC(dc);
    if (GetScreen() == tScreen::Menu) {
        const CPoint p = point - GetAreaOrigin();
        for (tImageButton* button : {&m_QuitButton, &m_InstallButton, &m_RunButton})
            button->OnMouseMove(&dc, p);
        SayButtonUnderPointer(p);
    }
    CFrameWnd::OnMouseMove(flags, point);
}

void CMainFrame::SayButtonUnderPointer(CPoint areaPoint)
{
    const tImageButton* over = nullptr;
    const char* name = nullptr;
    if (m_QuitButton.HitTest(areaPoint))
        over = &m_QuitButton, name = kQuitWord;
    else if (m_InstallButton.HitTest(areaPoint))
        over = &m_InstallButton, name = kInstallWord;
    else if (m_RunButton.HitTest(areaPoint))
        over = &m_RunButton, name = kRunWord;
    if (over != m_ButtonUnderPointer && over)
        SayButtonName(name);
    m_ButtonUnderPointer = over;
}

void CMainFrame::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Someone who hears the menu cannot aim a click: with speech on, Enter or Space leaves the
    // intro picture as a click does (a key held since before it repeats and does not).
    constexpr UINT kKeyWasDown = 0x4000; // the key-down flags' bit for a key already down
    const bool held = (flags & kKeyWasDown) != 0;
    if (GetScreen() == tScreen::IntroPicture && (key == VK_RETURN || key == VK_SPACE) && !held && MenuSpeaks()) {
        SetScreen(tScreen::Menu);
        CFrameWnd::OnKeyDown(key, repeat, flags);
        return;
    }
    if (GetScreen() == tScreen::Menu) {
        if (key == VK_RETURN)
            RunSelection();
        else if (key == VK_ESCAPE)
            PostMessage(WM_CLOSE);
        m_NameList.OnKeyDown(key & 0xFF);
    }
    CFrameWnd::OnKeyDown(key, repeat, flags);
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    // At rest the tick draws nothing and makes no DC.
    if (GetScreen() == tScreen::Menu)
        m_NameList.SetGlide(MenuGlides());
    if (GetScreen() == tScreen::Menu && m_NameList.TickHasWork()) {
        CClientDC dc(this);
        dc.SetViewportOrg(GetAreaOrigin());
        m_NameList.OnTimer(&dc);
    }
    CFrameWnd::OnTimer(id);
}

void CMainFrame::RunSelection()
{
    char folder[tNameList::kPathSize];
    char program[tNameList::kPathSize];
    m_NameList.GetFolder(folder, sizeof folder);
    m_NameList.GetProgram(program, sizeof program, -1);
    const BOOL after = m_NameList.IsStartAfterClose(-1);
    Launch(folder, program, after);
}

void CMainFrame::Launch(CString folder, CString program, BOOL startAfterClose)
{
    if (startAfterClose) {
        auto* app = static_cast<CVestibuleApp*>(AfxGetApp());
        app->m_LaunchDir = folder;
        app->m_LaunchFile = program;
        PostMessage(WM_CLOSE);
        return;
    }
    CString command;
    command.Format("%s\\%s", static_cast<const char*>(folder), static_cast<const char*>(program));
    WinExec(command, SW_SHOW);
}

void CMainFrame::ShowActionButton(char kind)
{
    if (kind == 'R') {
        if (!m_InstallButton.IsVisible() && m_RunButton.IsVisible())
            return;
        m_RunButton.SetVisible(TRUE);
        m_InstallButton.SetVisible(FALSE);
    } else {
        if (m_InstallButton.IsVisible() && !m_RunButton.IsVisible())
            return;
        m_InstallButton.SetVisible(TRUE);
        m_RunButton.SetVisible(FALSE);
    }
    CClientDC dc(this);
    dc.SetViewportOrg(GetAreaOrigin());
    dc.SelectPalette(&m_Palette, FALSE);
    dc.RealizePalette();
    m_InstallButton.DrawState(&dc);
    m_RunButton.DrawState(&dc);
}
