// The in-process harness of the app tests: the main window on a content folder made by the test, with
// its own registry database and running-copy folder, the content folder as the current directory, a
// screen of a chosen size, and input pushed through the display as the user would make it.
// - Menu: the whole program's start through the application object, on a ScreenContent folder, with
//   its input, pixels and stored date at hand.
// - ScreenSizeOverride, InFolder, PumpUntil, PushClick and PushKey: the pieces for tests that make
//   the main window themselves (on a folder of their own, for example a damaged one).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "app/MainFrm.h"
#include "app/Vestibule.h"
#include "sound/tWavePlayer.h"
#include "support/tRegistry.h"
#include "tests/fixtures/current_directory.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/screen_content.h"
#include "tests/fixtures/wait_until.h"
#include "toolkit/base/virtual_keys.h"
#include "toolkit/gdi/surface.h"
#include "toolkit/system/clock.h"
#include "toolkit/system/process_testing.h"
#include "toolkit/window/window_driving.h"

// Failures and messages name the screen.
inline std::ostream& operator<<(std::ostream& out, tScreen screen)
{
    static const char* const names[] = {"None", "IntroVideo", "IntroPicture", "Menu"};
    return out << "tScreen::" << names[static_cast<int>(screen)];
}

namespace screens {

using fixtures::BmpColor;
using toolkit::platform::EventKind;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline COLORREF Color(const BmpColor& c) { return RGB(c.red, c.green, c.blue); }

struct Date {
    DWORD day, month, year;
};

inline Date Today()
{
    const CTime now = CTime::GetCurrentTime();
    return {static_cast<DWORD>(now.GetDay()), static_cast<DWORD>(now.GetMonth()), static_cast<DWORD>(now.GetYear())};
}

// The screen size the window system reports, for as long as the object lives.
class ScreenSizeOverride {
public:
    ScreenSizeOverride(int width, int height) { toolkit::window::SetScreenSizeOverride(width, height); }
    ~ScreenSizeOverride() { toolkit::window::SetScreenSizeOverride(0, 0); }
    ScreenSizeOverride(const ScreenSizeOverride&) = delete;
    ScreenSizeOverride& operator=(const ScreenSizeOverride&) = delete;
};

// Runs the program's code from inside a folder (the content folder is found from there) with a
// registry of its own (by default in that folder), and puts both back afterwards.
class InFolder {
public:
    explicit InFolder(const std::string& folder, const std::string& registry = "")
        : m_Cwd(folder)
        , m_Registry("VESTIBULE_REGISTRY", registry.empty() ? folder + "/registry.sqlite" : registry)
    {}

private:
    fixtures::CurrentDirectory m_Cwd;
    fixtures::ScopedEnv m_Registry;
};

// Pumps the message loop until the condition holds or the time is up; the condition's last value.
inline bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 15s)
{
    const auto end = Clock::now() + limit;
    while (!condition() && Clock::now() < end)
        toolkit::window::PumpMessagesFor(5);
    return condition();
}

// The sound that holds the one sound device now (the intro sound or the music), seen from a test:
// what it has played is what waits on sounds wait for.
class SoundNow : public tWavePlayer {
public:
    // How much of it has gone to the output, in percent of its length (the passes of a loop count
    // on); 0 while no sound holds the device.
    static DWORD Played() { return s_pCurrent != nullptr ? s_pCurrent->GetPositionPercent() : 0; }
};

// A left click at a point of the window: a press and a release.
inline void PushClick(HWND hwnd, int x, int y)
{
    for (EventKind kind : {EventKind::ButtonDown, EventKind::ButtonUp})
        toolkit::window::PushMouse(hwnd, kind, CPoint(x, y));
}

// A key press (no release).
inline void PushKey(HWND hwnd, UINT virtualKey) { toolkit::window::PushKey(hwnd, virtualKey, true); }

// Everything one start of the menu needs, torn down in reverse order.
class Menu {
public:
    explicit Menu(const fixtures::ScreenContentSpec& spec = {}, int width = 800, int height = 600)
        : m_Screen(width, height)
        , m_Runtime("XDG_RUNTIME_DIR", m_State.Path())
        , m_Content(spec)
        , m_InFolder(m_Content.Root(), m_State / "registry.sqlite")
    {}
    ~Menu()
    {
        if (Frame() != nullptr)
            Frame()->DestroyWindow();
        // The loop's end (WM_QUIT, left first in the queue by the pump) belongs to this start only.
        Pump();
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message == WM_QUIT)
            ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
    }

    bool ContentOk() const { return m_Content.Ok(); }
    const fixtures::ScreenContent& Content() const { return m_Content; }
    CVestibuleApp& App() { return m_App; }

    // The program's start: the running-copy check, the window made, shown and painted.
    void Start()
    {
        ASSERT_TRUE(m_App.InitInstance());
        ASSERT_NE(Frame(), nullptr);
        Pump();
    }
    // Null once the window has gone.
    CMainFrame* Frame() const { return static_cast<CMainFrame*>(m_App.m_pMainWnd); }
    // tScreen::None once the window has gone.
    tScreen Screen() const { return Frame() ? Frame()->GetScreen() : tScreen::None; }

    void Pump() const { toolkit::window::PumpPendingMessages(); }
    void PumpFor(std::chrono::milliseconds time) const
    {
        toolkit::window::PumpMessagesFor(static_cast<unsigned>(time.count()));
    }
    // Runs at once what the loop would do over the next `time` (timers, and what they post), on a
    // test clock of its own: what an action left for later has happened when it returns. Not for
    // a test that holds a test clock already.
    void PumpAhead(std::chrono::milliseconds time) const
    {
        toolkit::system::TestClock clock;
        PumpFor(time);
    }
    // Pumps until the condition holds, the window has gone (nothing more will come) or the time is
    // up; the condition's last value.
    bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) const
    {
        screens::PumpUntil([&] { return condition() || Frame() == nullptr; }, limit);
        return condition();
    }

    // The video screen ends by itself; the intro picture ends on a click.
    void ToMenu()
    {
        ASSERT_TRUE(PumpUntil([&] { return Screen() == tScreen::IntroPicture; })) << "screen " << Screen();
        Click(CPoint(5, 5));
        ASSERT_EQ(Screen(), tScreen::Menu);
    }

    // Input as the user makes it (window coordinates).
    HWND Hwnd() const { return Frame()->m_hWnd; }
    void PushKey(UINT virtualKey) const
    {
        toolkit::window::PushKey(Hwnd(), virtualKey, true);
        toolkit::window::PushKey(Hwnd(), virtualKey, false);
    }
    void PushButton(EventKind kind, CPoint p) const { toolkit::window::PushMouse(Hwnd(), kind, p); }
    void PushMove(CPoint p) const { toolkit::window::PushMouse(Hwnd(), EventKind::MouseMove, p); }
    void PushFocus(bool gained) const { toolkit::window::PushFocus(Hwnd(), gained); }
    void Key(UINT virtualKey) const
    {
        PushKey(virtualKey);
        Pump();
    }
    // A press and a release at a point of the window.
    void Click(CPoint p) const
    {
        PushMove(p);
        PushButton(EventKind::ButtonDown, p);
        PushButton(EventKind::ButtonUp, p);
        Pump();
    }
    // A point of the 640 x 480 area in window coordinates.
    static CPoint InArea(int x, int y) { return CPoint(x, y) + CMainFrame::GetAreaOrigin(); }

    // What the window shows.
    COLORREF PixelAt(CPoint p) const
    {
        return toolkit::gdi::ColorFromPixel(toolkit::window::BackSurfaceOf(Frame()->m_hWnd)->At(p.x, p.y));
    }
    COLORREF AreaPixel(int x, int y) const { return PixelAt(InArea(x, y)); }
    // How many pixels of an area rectangle match the predicate.
    int CountInArea(const CRect& r, const std::function<bool(COLORREF)>& match) const
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += match(AreaPixel(x, y)) ? 1 : 0;
        return count;
    }
    int CountColorInArea(const CRect& r, COLORREF c) const
    {
        return CountInArea(r, [c](COLORREF p) { return p == c; });
    }

    // The programs this process has started so far, counted as each starts (before it runs): that
    // an action started nothing shows at once, without waiting for a record that may not come.
    static unsigned ProgramsStarted() { return toolkit::system::StartedProgramCount(); }
    // The starts the content folder's start script has recorded, waited for up to `limit`.
    std::vector<fixtures::ScreenContent::Start> StartsAfter(std::size_t expected,
                                                            std::chrono::milliseconds limit = 3s) const
    {
        fixtures::WaitUntil([&] { return m_Content.Starts().size() >= expected; }, limit);
        return m_Content.Starts();
    }

    // The stored date of the last video.
    static bool WriteDate(const Date& date)
    {
        tRegistry key;
        key.SetMainKeyName(kIntroKeyName);
        return key.WriteDword(kIntroDayValue, date.day) && key.WriteDword(kIntroMonthValue, date.month) &&
               key.WriteDword(kIntroYearValue, date.year);
    }
    static bool ReadDate(Date* date)
    {
        tRegistry key;
        key.SetMainKeyName(kIntroKeyName);
        return key.ReadDword(kIntroDayValue, &date->day) && key.ReadDword(kIntroMonthValue, &date->month) &&
               key.ReadDword(kIntroYearValue, &date->year);
    }

private:
    ScreenSizeOverride m_Screen;
    fixtures::ScratchDir m_State;
    fixtures::ScopedEnv m_Runtime;
    fixtures::ScreenContent m_Content;
    InFolder m_InFolder;
    CVestibuleApp m_App;
};

// The places of the menu, in area coordinates.
inline const CRect kTitleRect(14, 8, 625, 83);
inline const CRect kListRect(54, 125, 589, 259);
inline const CRect kBandRect(54, 170, 589, 215); // the middle row of three, 45 pixels high
inline const CRect kInfoRect(40, 372, 539, 452);
inline const CPoint kQuitCorner(548, 363);
inline const CPoint kActionCorner(254, 305);
inline CPoint ButtonMiddle(CPoint corner)
{
    return corner + CPoint(fixtures::screen_content::kButtonWidth / 2, fixtures::screen_content::kButtonHeight / 2);
}

} // namespace screens
