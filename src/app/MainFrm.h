// CMainFrame: the program's only top-level window, borderless over the whole primary screen, with
// all content in a 640 x 480 area in its middle. It owns every other object and takes the user
// through the intro video, the intro picture and the main menu.
#pragma once

#include <memory>

#include "app/MainLayout.h"
#include "app/MciWnd.h"
#include "image/tDib.h"
#include "image/tDibPal.h"
#include "namelist/tActionButtonHost.h"
#include "namelist/tNameList.h"
#include "namelist/tSelectionListener.h"
#include "sound/tWavePlayer.h"
#include "support/tIntroDateKey.h"
#include "toolkit/window/afxwin.h"
#include "widgets/tImageButton.h"

// The screens, in the order the user meets them; the window is on none before the first.
enum class tScreen { None = 0, IntroVideo = 1, IntroPicture = 2, Menu = 3 };
// Posted by the first paint of a screen with a sound (wParam: the screen): the sound starts once the
// screen is on view, as opening the sound device can take tens of milliseconds (a sound server is
// asked) that the picture does not wait for.
inline constexpr UINT kStartScreenSoundMessage = WM_APP + 1;
// Posted by the window's first paint: speech starts once the first picture is on view.
inline constexpr UINT kStartVoiceMessage = WM_APP + 2;

class CMainFrame : public CFrameWnd, public tActionButtonHost, public tSelectionListener {
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL DestroyWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The screen on view (tScreen::None before the first).
    void SetScreen(tScreen screen);
    void LeaveScreen(tScreen screen);
    tScreen GetScreen() const { return m_Screen; }
    void StartMusic();
    void StopMusic();

    // Commands of the main menu.
    void RunSelection();
    void Launch(CString folder, CString program, BOOL startAfterClose);
    // Shows Run for "R", Install for any other kind.
    void ShowActionButton(char kind) override;
    // The list's selection, read aloud when speech is on.
    void SelectionMoved(int index) override;
    void SelectionRested(int index) override;

    // The area's top-left corner in window coordinates (negative on a screen smaller than the area).
    static CPoint GetAreaOrigin();

protected:
    int OnCreate(LPCREATESTRUCT cs);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void DrawTitle(CDC* dc);
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* focusWnd);
    LRESULT OnNotifyMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnStartScreenSound(WPARAM wParam, LPARAM lParam);
    LRESULT OnStartVoice(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // A client DC ready for the buttons: the palette realized, the origin at the area's corner.
    void PrepareButtonDC(CDC& dc);
    void SetUpMenu();
    void ReadTitleSettings();
    // Says the name of the button the pointer has entered.
    void SayButtonUnderPointer(CPoint areaPoint);

    tDib m_Background;
    tDibPal m_Palette;
    tNameList m_NameList;
    tScreen m_Screen = tScreen::None;
    // The screen whose sound starts after its first paint (tScreen::None: none waits).
    tScreen m_SoundDue = tScreen::None;
    tImageButton m_QuitButton;
    tImageButton m_InstallButton;
    tImageButton m_RunButton;
    std::unique_ptr<tWavePlayer> m_Music;
    std::unique_ptr<tWavePlayer> m_IntroSound;
    CMciWnd m_Video;
    CString m_Title;
    int m_TitleFontSize = 24;
    COLORREF m_TitleColor = RGB(0, 0, 255);
    // The first paint has asked for speech to start.
    bool m_VoiceStartAsked = false;
    // The button the pointer was last over (none: null), whose name has been said.
    const tImageButton* m_ButtonUnderPointer = nullptr;
};
