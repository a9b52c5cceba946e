// The window system: message tables, the order of the loop, the paint cycle, input translation,
// focus, timers and the end of a frame window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/fixtures/test_window.h"
#include "toolkit/system/clock.h"
#include "toolkit/window/afxwin.h"
#include "toolkit/window/window_driving.h"

namespace {

// Set by the fixture for each test, so handlers log only while a WindowMessages test runs.
std::vector<std::string>* g_Log = nullptr;
// Set only by the two timer tests; each OnTimer call appends GetTickCount at that moment.
std::vector<DWORD>* g_TimerTicks = nullptr;

void Log(const std::string& s)
{
    if (g_Log)
        g_Log->push_back(s);
}

class RecordingFrame : public CFrameWnd {
public:
    // Set by the test; the destructor writes true through it, so the test can tell the frame
    // deleted itself.
    bool* deleted = nullptr;
    COLORREF paintColor = RGB(255, 0, 0);
    ~RecordingFrame() override
    {
        if (deleted)
            *deleted = true;
    }

protected:
    // Fills the clip box blue. The paint test checks that red then covers it inside the update
    // region.
    BOOL OnEraseBkgnd(CDC* dc)
    {
        Log("erase");
        CRect clip;
        dc->GetClipBox(&clip);
        dc->FillSolidRect(&clip, RGB(0, 0, 255));
        return TRUE;
    }
    void OnPaint()
    {
        Log("paint");
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        // Combined with the blue erase, this lets the paint test tell, pixel by pixel, what was
        // repainted.
        dc.FillSolidRect(&client, paintColor); // the paint DC keeps this to the update region
    }
    void OnTimer(UINT_PTR id)
    {
        if (g_TimerTicks)
            g_TimerTicks->push_back(GetTickCount());
        Log("timer " + std::to_string(id));
    }
    // A set 0x4000 bit in flags is logged as " repeat", and a nonzero low byte as its scan code.
    // For example, PushKey(VK_ESCAPE, false, 41) logs "key 27 scan 41".
    void OnKeyDown(UINT key, UINT repeat, UINT flags)
    {
        Log("key " + std::to_string(key) + (flags & 0x4000 ? " repeat" : "") +
            ((flags & 0xFF) != 0 ? " scan " + std::to_string(flags & 0xFF) : ""));
        CFrameWnd::OnKeyDown(key, repeat, flags);
    }
    // Points are logged as received, so the mouse test can check that they are client coordinates.
    void OnLButtonDown(UINT, CPoint p) { Log("down " + std::to_string(p.x) + "," + std::to_string(p.y)); }
    void OnLButtonUp(UINT, CPoint p) { Log("up " + std::to_string(p.x) + "," + std::to_string(p.y)); }
    void OnMouseMove(UINT, CPoint p) { Log("move " + std::to_string(p.x) + "," + std::to_string(p.y)); }
    void OnSetFocus(CWnd*) { Log("setfocus"); }
    void OnKillFocus(CWnd*) { Log("killfocus"); }
    // Logged so the focus test can see it arrive before setfocus.
    BOOL OnQueryNewPalette()
    {
        Log("querynewpalette");
        return FALSE;
    }
    // The 42 returned here is what the first test expects back from SendMessage.
    LRESULT OnPrivate(WPARAM w, LPARAM)
    {
        Log("private " + std::to_string(w));
        return 42;
    }

    DECLARE_MESSAGE_MAP()
};

constexpr UINT WM_PRIVATE = WM_USER + 7;

// Messages not listed go on to CFrameWnd's handling and, from there, to the default procedure.
BEGIN_MESSAGE_MAP(RecordingFrame, CFrameWnd)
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
ON_MESSAGE(WM_PRIVATE, OnPrivate)
END_MESSAGE_MAP()

class WindowMessages : public ::testing::Test {
protected:
    // The frame pointer is kept alongside the TestWindow it is handed to. Pumping and then
    // clearing the log drops the messages from creating, showing and the first paint.
    void SetUp() override
    {
        g_Log = &log;
        window = std::make_unique<fixtures::TestWindow>(200, 100, frame = new RecordingFrame);
        window->Pump();
        log.clear();
    }
    // The window is destroyed before g_Log is cleared, so its last messages still go into the
    // member log.
    void TearDown() override
    {
        window.reset();
        g_Log = nullptr;
    }
    void PushKey(UINT key, bool repeat = false, int scanCode = 0)
    {
        toolkit::window::PushKey(frame->m_hWnd, key, true, repeat, scanCode);
    }
    void PushMouse(toolkit::platform::EventKind kind, int x, int y)
    {
        toolkit::window::PushMouse(frame->m_hWnd, kind, CPoint(x, y));
    }
    void PushFocus(bool gained) { toolkit::window::PushFocus(frame->m_hWnd, gained); }

    std::vector<std::string> log;
    RecordingFrame* frame = nullptr;
    std::unique_ptr<fixtures::TestWindow> window;
};

TEST_F(WindowMessages, TableHandlersAndDefaultProcedure)
{
    // The handler's return value comes back through SendMessage.
    EXPECT_EQ(frame->SendMessage(WM_PRIVATE, 5, 0), 42);
    EXPECT_EQ(log, std::vector<std::string>{"private 5"});
    // A message no table takes goes to the default procedure.
    EXPECT_EQ(frame->SendMessage(WM_USER + 99, 0, 0), 0);
}

// The key was pushed before the message was posted, and the timer fell due before the paint was
// asked for, yet the log order is posted, key, paint, timer.
TEST_F(WindowMessages, LoopOrderIsPostedInputPaintTimer)
{
    toolkit::system::TestClock clock;
    frame->SetTimer(7, 10, nullptr);
    clock.Advance(std::chrono::milliseconds(30));
    frame->Invalidate(FALSE);
    PushKey('A');
    frame->PostMessage(WM_PRIVATE, 1, 0);
    window->Pump();
    // Guards the indexing below. With a 10 ms timer and 30 ms advanced, only the first timer entry
    // is checked.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "private 1");
    EXPECT_EQ(log[1], "key 65");
    EXPECT_EQ(log[2], "paint");
    EXPECT_EQ(log[3], "timer 7");
    frame->KillTimer(7);
}

TEST_F(WindowMessages, PaintCycleErasesOnRequestAndClipsToTheUpdateRegion)
{
    {
        // The first paint after showing covered the whole window: start from black.
        CClientDC dc(frame);
        // Black is neither red nor blue, so any pixel the paint cycle touches is visible.
        dc.FillSolidRect(CRect(0, 0, 200, 100), RGB(0, 0, 0));
    }
    const CRect part(10, 10, 30, 20);
    // TRUE asks for the erase, which arrives from inside the paint.
    frame->InvalidateRect(&part, TRUE);
    window->Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"paint", "erase"})); // the erase comes from inside BeginPaint
    // Inside the update region the paint's red covers the erase's blue; outside nothing changed.
    EXPECT_EQ(window->PixelAt(10, 10), RGB(255, 0, 0));
    // Rectangles exclude their right and bottom edges, so (29,19) is the last pixel inside the
    // update region and (30,19) and (9,10) are just outside it.
    EXPECT_EQ(window->PixelAt(29, 19), RGB(255, 0, 0));
    EXPECT_NE(window->PixelAt(30, 19), RGB(255, 0, 0));
    EXPECT_NE(window->PixelAt(9, 10), RGB(255, 0, 0));
    // Validated: nothing more to paint.
    log.clear();
    // The paint validated the region, so a second pump finds nothing to do.
    window->Pump();
    EXPECT_TRUE(log.empty());
    // Without erase only the paint comes.
    frame->InvalidateRect(&part, FALSE);
    window->Pump();
    EXPECT_EQ(log, std::vector<std::string>{"paint"});
}

TEST_F(WindowMessages, ChildWindowsAreClippedOutOfTheParentsDrawing)
{
    CWnd child;
    // The child covers x 50 to 89 and y 20 to 49 of the frame's client area; the checks below
    // probe both sides of each edge.
    ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 50, 20, 40, 30, frame->m_hWnd, nullptr));
    window->Pump();
    frame->paintColor = RGB(0, 255, 0);
    frame->Invalidate(FALSE);
    window->Pump();
    EXPECT_EQ(window->PixelAt(49, 25), RGB(0, 255, 0));
    EXPECT_NE(window->PixelAt(50, 20), RGB(0, 255, 0));
    EXPECT_NE(window->PixelAt(89, 49), RGB(0, 255, 0));
    EXPECT_EQ(window->PixelAt(90, 49), RGB(0, 255, 0));
    // A child DC draws only inside the child, at its own coordinates.
    {
        CClientDC dc(&child);
        // This rectangle, in the child's own coordinates, reaches far past the child, but only the
        // child's 40 by 30 pixels change.
        dc.FillSolidRect(-10, -10, 100, 100, RGB(1, 2, 3));
    }
    EXPECT_EQ(window->PixelAt(50, 20), RGB(1, 2, 3));
    EXPECT_EQ(window->PixelAt(89, 49), RGB(1, 2, 3));
    EXPECT_EQ(window->PixelAt(49, 20), RGB(0, 255, 0));
    EXPECT_EQ(window->PixelAt(90, 49), RGB(0, 255, 0));
}

TEST_F(WindowMessages, KeysGoToTheFocusWithTheirCodeRepeatFlagAndScanCode)
{
    // The display's own key codes become these in the platform layer (tests/toolkit/platform).
    for (const UINT vk : {VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_DOWN, UINT{'A'}, UINT{'9'}, VK_NUMPAD0 + 1, VK_F1}) {
        log.clear();
        PushKey(vk);
        window->Pump();
        EXPECT_EQ(log, std::vector<std::string>{"key " + std::to_string(vk)}) << "key " << vk;
    }
    log.clear();
    PushKey(VK_DOWN, true);
    PushKey(VK_ESCAPE, false, 41);
    // Queued with the others, yet nothing is logged for it; only the repeat and scan code entries
    // appear.
    PushKey(0); // a key the platform has no code for
    window->Pump();
    // 40 and 27 are VK_DOWN and VK_ESCAPE, the keys pushed above.
    EXPECT_EQ(log, (std::vector<std::string>{"key 40 repeat", "key 27 scan 41"}));
}

TEST_F(WindowMessages, MouseGoesToTheWindowUnderItInClientCoordinates)
{
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 50, 20, 40, 30, frame->m_hWnd, nullptr));
    window->Pump();
    log.clear();
    using toolkit::platform::EventKind;
    PushMouse(EventKind::MouseMove, 5, 6);
    PushMouse(EventKind::ButtonDown, 7, 8);
    PushMouse(EventKind::ButtonUp, 9, 10);
    PushMouse(EventKind::ButtonDown, 55, 25); // on the child: the frame hears nothing
    window->Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"move 5,6", "down 7,8", "up 9,10"}));
}

TEST_F(WindowMessages, FocusFollowsTheDisplay)
{
    // Losing the display's focus logs only killfocus. Gaining it logs the palette query before
    // setfocus.
    PushFocus(false);
    window->Pump();
    EXPECT_EQ(log, std::vector<std::string>{"killfocus"});
    log.clear();
    PushFocus(true);
    window->Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"querynewpalette", "setfocus"}));
    log.clear();
    PushFocus(true); // already focused: nothing new
    window->Pump();
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowMessages, TimersComeAtTheirPeriodOnTheToolkitsClock)
{
    // Under TestClock, PumpMessagesFor advances the clock by exactly 400 ms. A 30 ms timer then
    // fires at 30, 60 and so on up to 390, which is 13 times, each at its exact multiple.
    toolkit::system::TestClock clock;
    std::vector<DWORD> ticks;
    g_TimerTicks = &ticks;
    frame->SetTimer(3, 30, nullptr);
    const DWORD start = GetTickCount();
    toolkit::window::PumpMessagesFor(400);
    frame->KillTimer(3);
    g_TimerTicks = nullptr;
    ASSERT_EQ(ticks.size(), 13u); // at 30, 60 ... 390 ms
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i] - start, 30u * (i + 1)) << "tick " << i;
    EXPECT_EQ(GetTickCount() - start, 400u);
}

TEST_F(WindowMessages, OnTheSystemsClockTheLoopWaitsForTheNextTimer)
{
    // The real wait of the display: a timer never comes before its period, and the wait ends for it.
    std::vector<DWORD> ticks;
    g_TimerTicks = &ticks;
    frame->SetTimer(3, 30, nullptr);
    const DWORD start = GetTickCount();
    // Three ticks, each waited for by the loop itself: GetMessage sleeps until the timer is due.
    MSG msg;
    // The loop ends after three ticks, after 5 seconds of real time, or when GetMessage returns 0
    // for WM_QUIT.
    while (ticks.size() < 3 && GetTickCount() - start < 5000 && ::GetMessage(&msg, nullptr, 0, 0))
        ::DispatchMessage(&msg);
    frame->KillTimer(3);
    g_TimerTicks = nullptr;
    ASSERT_EQ(ticks.size(), 3u);
    // Each tick must come at least 29 ms after the start or after the tick before it.
    EXPECT_GE(ticks.front() - start, 29u);
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i] - ticks[i - 1], 29u);
}

TEST(FrameWindow, CloseDestroysTheWindowDeletesTheObjectAndEndsTheLoop)
{
    CWinApp app;
    bool deleted = false;
    auto* frame = new RecordingFrame;
    frame->deleted = &deleted;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "Closing", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    app.m_pMainWnd = frame;
    HWND hwnd = frame->m_hWnd;
    frame->PostMessage(WM_CLOSE);
    // Closing destroys the window; the checks below show the object deleted itself and m_pMainWnd
    // was reset.
    EXPECT_EQ(app.Run(), 0); // returns only once WM_QUIT came
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(WindowSystem, ScreenSizeAndMulDiv)
{
    toolkit::window::SetScreenSizeOverride(1024, 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    // Passing 0, 0 drops the override, and the real screen size comes back.
    toolkit::window::SetScreenSizeOverride(0, 0);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);

    struct Case {
        int a, b, c, expected;
    };
    // The result is rounded to nearest, halves away from zero: 17*96/72 = 22.67 gives 23, 1*1/2 =
    // 0.5 gives 1, and -1*1/2 gives -1. A zero divisor gives -1, as does a result past int's range
    // (0x40000000*4/2). 0x40000000*2/4 gives 0x20000000, so the product is not kept in 32 bits.
    for (const Case& k : std::vector<Case>{{24, 96, 72, 32},
                                           {24, 120, 72, 40},
                                           {17, 96, 72, 23},
                                           {17, 120, 72, 28},
                                           {-24, 96, 72, -32},
                                           {1, 1, 2, 1},
                                           {-1, 1, 2, -1},
                                           {5, 5, 0, -1},
                                           {0x40000000, 4, 2, -1},
                                           {0x40000000, 2, 4, 0x20000000}})
        EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << "*" << k.b << "/" << k.c;
}

} // namespace
