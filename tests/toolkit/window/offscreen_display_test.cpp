// The window system on the fake display with the test clock: timers that fire on the moved clock
// without any waiting, input pushed as the display would deliver it, and the pixels presented.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/window/offscreen_display_fixture.h"
#include "tests/fixtures/test_display.h"
#include "toolkit/system/clock.h"
#include "toolkit/window/afxwin.h"
#include "toolkit/window/window_driving.h"

namespace {

using fixtures::TestDisplay;
using toolkit::platform::EventKind;

class LoggingFrame : public CFrameWnd {
public:
    std::vector<std::string> log;
    std::vector<DWORD> timerTicks;

protected:
    void OnTimer(UINT_PTR id)
    {
        timerTicks.push_back(GetTickCount());
        log.push_back("timer " + std::to_string(id));
    }
    void OnKeyDown(UINT key, UINT, UINT) { log.push_back("key " + std::to_string(key)); }
    void OnLButtonDown(UINT, CPoint p) { log.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y)); }
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(10, 20, 30));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LoggingFrame, CFrameWnd)
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

using OffscreenDisplayTest = OnOffscreenDisplay<LoggingFrame, 40, 30>;

TEST_F(OffscreenDisplayTest, TimersFireOnTheTestClockAtTheirOwnTimes)
{
    toolkit::system::TestClock clock;
    const DWORD start = GetTickCount();
    m_Frame->SetTimer(5, 20, nullptr);
    // Five periods pass at once; each tick sees the clock at its own due time.
    toolkit::window::PumpMessagesFor(100);
    ASSERT_EQ(m_Frame->timerTicks.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(m_Frame->timerTicks[i] - start, 20u * (i + 1)) << "tick " << i;
    EXPECT_EQ(GetTickCount() - start, 100u);
    // A clock that does not move fires nothing more.
    toolkit::window::PumpPendingMessages();
    EXPECT_EQ(m_Frame->timerTicks.size(), 5u);
    clock.Advance(std::chrono::milliseconds(19));
    toolkit::window::PumpPendingMessages();
    EXPECT_EQ(m_Frame->timerTicks.size(), 5u) << "a timer never fires early";
    clock.Advance(std::chrono::milliseconds(1));
    toolkit::window::PumpPendingMessages();
    EXPECT_EQ(m_Frame->timerTicks.size(), 6u);
}

TEST_F(OffscreenDisplayTest, PushedInputArrivesAsMessages)
{
    toolkit::window::PushKey(m_Frame->m_hWnd, VK_DOWN, true);
    toolkit::window::PushMouse(m_Frame->m_hWnd, EventKind::ButtonDown, CPoint(7, 9));
    toolkit::window::PumpPendingMessages();
    EXPECT_EQ(m_Frame->log, (std::vector<std::string>{"key 40", "down 7,9"}));
}

TEST_F(OffscreenDisplayTest, TheDisplayGetsTheWindowAndItsPixels)
{
    const auto windows = m_Display.Windows();
    ASSERT_EQ(windows.size(), 1u);
    const TestDisplay::Window* shown = m_Display.Find(windows[0]);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, "Fake");
    EXPECT_FALSE(shown->framed);
    EXPECT_TRUE(shown->shown);
    EXPECT_EQ(shown->rect, CRect(0, 0, 40, 30));
    // The painted colour reached the display, as 0x00RRGGBB.
    EXPECT_EQ(shown->pixels[5 * 40 + 5], 0x000A141Eu);
    EXPECT_EQ(shown->pixels[29 * 40 + 39], 0x000A141Eu);

    toolkit::window::PushQuit(); // the session ends: the window is closed
    toolkit::window::PumpPendingMessages();
    EXPECT_TRUE(m_Display.Windows().empty());
    m_Frame = nullptr; // a frame deletes itself when its window is gone
}

} // namespace
