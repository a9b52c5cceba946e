// The main window: its frame, its construction, and the sequence of its three screens.
#include "app/MainFrm.h"

#include "app/ContentFiles.h"
#include "app/MenuVoice.h"
#include "app/Vestibule.h"
#include "namelist/tTitleSettings.h"
#include "support/tIntroDateKey.h"
#include "support/tRegistry.h"
#include "toolkit/window/touch_input.h"

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_MESSAGE(MCIWNDM_NOTIFYMODE, OnNotifyMode)
ON_MESSAGE(kStartScreenSoundMessage, OnStartScreenSound)
ON_MESSAGE(kStartVoiceMessage, OnStartVoice)
END_MESSAGE_MAP()

namespace {

// The video control's style: keeps its window size, no play bar, no menu, notifies mode changes.
constexpr DWORD kVideoStyle = MCIWNDF_NOAUTOSIZEWINDOW | MCIWNDF_NOPLAYBAR | MCIWNDF_NOMENU | MCIWNDF_NOTIFYMODE;
static_assert(kVideoStyle == 0x10B);

// The menu's pieces, in area coordinates.
const CPoint kQuitPosition(548, 363);
const CPoint kActionPosition(254, 305);
const CRect kListRect(54, 125, 589, 259);
constexpr int kRowHeight = 45;

} // namespace

CMainFrame::CMainFrame()
{
    const BOOL created = Create(nullptr, kMainWindowTitle, WS_OVERLAPPEDWINDOW, rectDefault, nullptr, nullptr);
    m_TitleFontSize = 24;
    m_TitleColor = RGB(0, 0, 255);
    m_Music.reset();
    m_IntroSound.reset();
    m_Screen = tScreen::None;
    // Without its window the program cannot run: nothing is played and the day's video is not
    // marked as seen. The application reports it and ends.
    if (!created)
        return;

    m_Background.Load(kAnimPicture);
    m_Background.SetDstRect(CRect(0, 0, kAreaWidth, kAreaHeight));
    m_Palette.BuildFrom(&m_Background);

    // The intro video plays once per calendar day; an unreadable date counts as none, and a key that
    // cannot be opened at all is said once, since the video then plays at every start.
    if (!CanOpenIntroDateKey())
        ReportIntroDateNotKept();
    tScreen first;
    {
        tRegistry key;
        key.SetMainKeyName(kIntroKeyName);
        DWORD day = 0, month = 0, year = 0;
        const BOOL haveDay = key.ReadDword(kIntroDayValue, &day);
        const BOOL haveMonth = key.ReadDword(kIntroMonthValue, &month);
        const BOOL haveYear = key.ReadDword(kIntroYearValue, &year);
        const CTime now = CTime::GetCurrentTime();
        const bool today = haveDay && haveMonth && haveYear && day == static_cast<DWORD>(now.GetDay()) &&
                           month == static_cast<DWORD>(now.GetMonth()) && year == static_cast<DWORD>(now.GetYear());
        first = today ? tScreen::IntroPicture : tScreen::IntroVideo;
    }
    SetScreen(first);
}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::DestroyWindow() { return CFrameWnd::DestroyWindow(); }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = static_cast<LONG>(WS_POPUP);
    cs.hMenu = nullptr;
    cs.x = 0;
    cs.y = 0;
    cs.cx = GetSystemMetrics(SM_CXSCREEN);
    cs.cy = GetSystemMetrics(SM_CYSCREEN);
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return 0;
}

CPoint CMainFrame::GetAreaOrigin()
{
    return CPoint((GetSystemMetrics(SM_CXSCREEN) - kAreaWidth) / 2, (GetSystemMetrics(SM_CYSCREEN) - kAreaHeight) / 2);
}

void CMainFrame::SetScreen(tScreen screen)
{
    LeaveScreen(m_Screen);
    switch (screen) {
    case tScreen::IntroVideo: {
        // The date is stored when the video starts, not when it ends.
        if (!WriteIntroDateToday())
            ReportIntroDateNotKept();
        m_Background.Load(kAnimPicture);
        m_Palette.UpdateFrom(&m_Background);
        // A video that cannot be played, or a control that cannot be made, ends with a stop notice
        // all the same, so the sequence goes on to the intro picture.
        m_Video.Create(this, kVideoStyle, kAnimVideo);
        CRect client;
        GetClientRect(&client);
        m_Video.MoveWindow((client.Width() - kAreaWidth) / 2, (client.Height() - kAreaHeight) / 2, kAreaWidth,
                           kAreaHeight, FALSE);
        m_Video.SetPalette(m_Palette.GetSafeHandle());
        m_Video.Play();
        break;
    }
    case tScreen::IntroPicture:
        m_Background.Load(kIntroPicture);
        m_Palette.UpdateFrom(&m_Background);
        m_SoundDue = tScreen::IntroPicture; // intro.wav, once the picture is on view
        SayIntroPicture(::ReadTitleSettings().title);
        break;
    case tScreen::Menu: SetUpMenu(); break;
    default: break;
    }
    m_Screen = screen;
    Invalidate(TRUE);
}

void CMainFrame::SetUpMenu()
{
    m_Background.Load(kMenuPicture);
    m_Background.SetDstRect(CRect(0, 0, kAreaWidth, kAreaHeight));
    m_Palette.UpdateFrom(&m_Background);

    m_QuitButton.Load(kQuitStrip);
    m_QuitButton.SetPosition(kQuitPosition);
    m_QuitButton.SetVisible(TRUE);
    m_InstallButton.Load(kInstallStrip);
    m_InstallButton.SetPosition(kActionPosition);
    m_InstallButton.SetVisible(TRUE);
    m_RunButton.Load(kRunStrip);
    m_RunButton.SetPosition(kActionPosition);
    m_RunButton.SetVisible(FALSE);

    {
        CClientDC dc(this);
        CRect listRect = kListRect;
        m_NameList.Setup(&dc, &listRect, &m_Background, &m_Palette, kRowHeight);
        m_NameList.SetButtonHost(this);
        m_NameList.SetSelectionListener(this);
        m_NameList.SetGlide(MenuGlides());
        // A finger swiped up or down over the list moves the selection row by row, as the keys do.
        CRect touchList = kListRect;
        touchList.OffsetRect(GetAreaOrigin());
        SetTouchScrollArea(m_hWnd, touchList, kRowHeight);
        // A list that cannot be read is empty; the menu comes up all the same.
        m_NameList.Load(kListFile);
        CRect paneRect = kInfoPaneRect;
        m_NameList.m_InfoPane.Setup(&paneRect, kInfoPanePicture, &m_Palette);
        m_NameList.SetActive(TRUE);
    }
    ReadTitleSettings();
    SetTimer(kScrollTimerId, kScrollTimerPeriod, nullptr);
    m_SoundDue = tScreen::Menu;
    m_ButtonUnderPointer = nullptr;
    SayMenuShown(m_Title);
    if (const CString* name = m_NameList.GetEntry(m_NameList.GetSelected()))
        SaySelectedName(*name, false);
}

void CMainFrame::ReadTitleSettings()
{
    const tTitleSettings settings = ::ReadTitleSettings();
    m_Title = settings.title;
    m_TitleFontSize = settings.fontSize;
    m_TitleColor = settings.color;
}

void CMainFrame::LeaveScreen(tScreen screen)
{
    m_SoundDue = tScreen::None;
    switch (screen) {
    case tScreen::IntroVideo: m_Video.DestroyWindow(); break;
    case tScreen::IntroPicture:
        if (m_IntroSound) {
            m_IntroSound->Stop();
            m_IntroSound.reset();
        }
        break;
    case tScreen::Menu:
        StopMusic();
        KillTimer(kScrollTimerId);
        break;
    default: break;
    }
}

void CMainFrame::StartMusic()
{
    m_Music.reset();
    m_Music = std::make_unique<tWavePlayer>();
    m_Music->Load(kMusic);
    m_Music->PlayLooped();
}

void CMainFrame::StopMusic() { m_Music.reset(); }

LRESULT CMainFrame::OnNotifyMode(WPARAM wParam, LPARAM lParam)
{
    // Only the video screen listens: a control that could not be made reports its stop without a
    // window, and a late notice must never lead back from the menu.
    if (m_Screen == tScreen::IntroVideo && reinterpret_cast<HWND>(wParam) == m_Video.m_hWnd && lParam == MCI_MODE_STOP)
        SetScreen(tScreen::IntroPicture);
    return 0;
}

LRESULT CMainFrame::OnStartScreenSound(WPARAM wParam, LPARAM)
{
    // Paints before the notice is taken post it again; a notice of a screen already left is stale.
    if (static_cast<tScreen>(wParam) != m_SoundDue || m_SoundDue != m_Screen)
        return 0;
    m_SoundDue = tScreen::None;
    if (m_Screen == tScreen::IntroPicture) {
        m_IntroSound = std::make_unique<tWavePlayer>();
        m_IntroSound->Load(kIntroSound);
        m_IntroSound->Play();
    } else if (m_Screen == tScreen::Menu)
        StartMusic();
    return 0;
}

LRESULT CMainFrame::OnStartVoice(WPARAM, LPARAM)
{
    StartMenuVoice();
    return 0;
}

void CMainFrame::SelectionMoved(int index)
{
    if (const CString* name = m_NameList.GetEntry(index))
        SaySelectedName(*name, true);
}

void CMainFrame::SelectionRested(int index)
{
    char info[tNameList::kInfoSize];
    m_NameList.GetInfo(info, sizeof info, index);
    char button[2];
    m_NameList.GetButton(button, index);
    SaySelectionRested(info, static_cast<char>(button[0] == 'r' ? 'R' : button[0]));
}
