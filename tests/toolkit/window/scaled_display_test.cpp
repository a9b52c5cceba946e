// The window system on an enlarging display over the fake one: the program is told of the smaller
// screen, its full-screen window covers the real screen, its pixels arrive as squares, the mouse
// comes back in its own pixels, and in a window of its own it gets a framed window of the
// enlarged size.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/fixtures/test_display.h"
#include "toolkit/platform/scaled_display.h"
#include "toolkit/window/afxwin.h"
#include "toolkit/window/window_driving.h"

namespace {

using fixtures::TestDisplay;
using toolkit::platform::Event;
using toolkit::platform::EventKind;
using toolkit::platform::MouseButton;
using toolkit::platform::ScaledDisplay;
using toolkit::platform::ScaleRequest;

// A full-screen window that paints one marked pixel and keeps the clicks it gets.
class MarkFrame : public CFrameWnd {
public:
    std::vector<CPoint> clicks;

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(0, 0, 200));
        dc.SetPixel(10, 20, RGB(255, 0, 0));
    }
    void OnLButtonDown(UINT, CPoint p) { clicks.push_back(p); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MarkFrame, CFrameWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class ScaledDisplayTest : public ::testing::Test {
protected:
    // `origin`: where the primary screen is on the desktop (another monitor may come first).
    void Open(CSize screen, bool windowed, CPoint origin = CPoint(0, 0))
    {
        m_Fake = std::make_unique<TestDisplay>(screen);
        m_Fake->PlaceScreen(origin);
        m_Scaled = std::make_unique<ScaledDisplay>(*m_Fake, ScaleRequest{0, windowed, CSize(640, 480)});
        toolkit::platform::UseDisplay(m_Scaled.get());
        m_Frame = new MarkFrame;
        ASSERT_TRUE(m_Frame->CreateEx(0, nullptr, "Scaled", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                      GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr));
        m_Frame->ShowWindow(SW_SHOW);
        toolkit::window::PumpPendingMessages();
        m_Native = toolkit::window::NativeWindowOf(m_Frame->m_hWnd);
    }
    void TearDown() override
    {
        if (m_Frame && ::IsWindow(m_Frame->m_hWnd))
            m_Frame->DestroyWindow();
        toolkit::window::PumpPendingMessages();
        toolkit::platform::UseDisplay(nullptr);
    }
    std::uint32_t Shown(int x, int y) const
    {
        const auto* w = m_Fake->Find(m_Native);
        return w->pixels[static_cast<std::size_t>(y) * w->rect.Width() + x];
    }
    void Click(int x, int y)
    {
        Event e;
        e.kind = EventKind::ButtonDown;
        e.window = m_Native;
        e.button = MouseButton::Left;
        e.x = x;
        e.y = y;
        m_Fake->Inject(e); // as the real display would: in its own pixels
        toolkit::window::PumpPendingMessages();
    }

    std::unique_ptr<TestDisplay> m_Fake;
    std::unique_ptr<ScaledDisplay> m_Scaled;
    MarkFrame* m_Frame = nullptr;
    toolkit::platform::NativeWindow m_Native = 0;
};

TEST_F(ScaledDisplayTest, AFullScreenWindowAt2xCoversTheScreenWithSquares)
{
    Open(CSize(1920, 1080), false);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 960);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 540);
    const auto* w = m_Fake->Find(m_Native);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rect, CRect(0, 0, 1920, 1080));
    EXPECT_FALSE(w->framed);
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            EXPECT_EQ(Shown(20 + dx, 40 + dy), 0xFF0000u) << dx << "," << dy;
    EXPECT_EQ(Shown(22, 40), 0x0000C8u);
    EXPECT_EQ(Shown(19, 41), 0x0000C8u);
    EXPECT_EQ(Shown(1919, 1079), 0x0000C8u);
}

TEST_F(ScaledDisplayTest, TheMouseArrivesInTheProgramsPixels)
{
    Open(CSize(2560, 1440), false); // 3 x, with a margin of 2 screen pixels on the left
    Click(2 + 3 * 100 + 2, 3 * 50);
    Click(2, 0);
    ASSERT_EQ(m_Frame->clicks.size(), 2u);
    EXPECT_EQ(m_Frame->clicks[0], CPoint(100, 50));
    EXPECT_EQ(m_Frame->clicks[1], CPoint(0, 0));
    // A test's own click, in the program's pixels, arrives as it was given.
    toolkit::window::PushMouse(m_Frame->m_hWnd, EventKind::ButtonDown, CPoint(321, 222));
    toolkit::window::PumpPendingMessages();
    ASSERT_EQ(m_Frame->clicks.size(), 3u);
    EXPECT_EQ(m_Frame->clicks[2], CPoint(321, 222));
}

TEST_F(ScaledDisplayTest, ATapArrivesInTheProgramsPixels)
{
    Open(CSize(2560, 1440), false); // 3 x, with a margin of 2 screen pixels on the left
    for (EventKind kind : {EventKind::TouchDown, EventKind::TouchUp}) {
        Event e;
        e.kind = kind;
        e.window = m_Native;
        e.x = 2 + 3 * 200 + 1;
        e.y = 3 * 70 + 2;
        m_Fake->Inject(e);
    }
    toolkit::window::PumpPendingMessages();
    ASSERT_EQ(m_Frame->clicks.size(), 1u);
    EXPECT_EQ(m_Frame->clicks[0], CPoint(200, 70));
}

TEST_F(ScaledDisplayTest, AChangedRectangleIsSentEnlargedAndAlone)
{
    Open(CSize(1920, 1080), false);
    const int before = m_Fake->PresentCount();
    m_Frame->InvalidateRect(CRect(100, 100, 110, 105), FALSE);
    toolkit::window::PumpPendingMessages();
    EXPECT_EQ(m_Fake->PresentCount(), before + 1);
    EXPECT_EQ(m_Fake->LastShown(), CRect(200, 200, 220, 210));
}

TEST_F(ScaledDisplayTest, InAWindowOfItsOwnTheProgramGetsAFramedWindowOfTheEnlargedPicture)
{
    Open(CSize(1920, 1080), true);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    const auto* w = m_Fake->Find(m_Native);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->framed);
    EXPECT_EQ(w->title, "Scaled");
    EXPECT_EQ(w->rect, CRect(320, 60, 1600, 1020));
    EXPECT_EQ(Shown(20, 40), 0xFF0000u);
    EXPECT_EQ(Shown(0, 0), 0x0000C8u);
    Click(21, 41);
    ASSERT_EQ(m_Frame->clicks.size(), 1u);
    EXPECT_EQ(m_Frame->clicks[0], CPoint(10, 20));
}

TEST_F(ScaledDisplayTest, AtOneTimesEverythingPassesThrough)
{
    Open(CSize(1024, 768), false);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(m_Fake->Find(m_Native)->rect, CRect(0, 0, 1024, 768));
    EXPECT_EQ(Shown(10, 20), 0xFF0000u);
    EXPECT_EQ(Shown(11, 20), 0x0000C8u);
    Click(10, 20);
    ASSERT_EQ(m_Frame->clicks.size(), 1u);
    EXPECT_EQ(m_Frame->clicks[0], CPoint(10, 20));
}

TEST_F(ScaledDisplayTest, OnAPrimaryScreenBesideAnotherMonitorTheWindowsLandOnThePrimary)
{
    struct Case {
        bool windowed;
        CRect expected;
    };
    for (const Case c : {Case{false, CRect(1280, 0, 1280 + 1920, 1080)}, Case{true, CRect(1600, 60, 2880, 1020)}}) {
        SCOPED_TRACE(c.windowed ? "in a window" : "full screen");
        Open(CSize(1920, 1080), c.windowed, CPoint(1280, 0));
        const auto* w = m_Fake->Find(m_Native);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->rect, c.expected);
        // The program still sees its screen from (0, 0); the mouse is the window's own.
        CRect r;
        ::GetWindowRect(m_Frame->m_hWnd, &r);
        EXPECT_EQ(r.TopLeft(), CPoint(0, 0));
        Click(c.windowed ? 21 : 2 * 10 + 1, c.windowed ? 41 : 2 * 20 + 1);
        ASSERT_EQ(m_Frame->clicks.size(), 1u);
        EXPECT_EQ(m_Frame->clicks[0], CPoint(10, 20));
        TearDown();
        m_Frame = nullptr;
    }
    // At 1 x a window moved within the screen moves on the primary screen.
    Open(CSize(1024, 768), false, CPoint(1280, 0));
    EXPECT_EQ(m_Fake->Find(m_Native)->rect, CRect(1280, 0, 2304, 768));
    ::MoveWindow(m_Frame->m_hWnd, 100, 50, 200, 100, TRUE);
    EXPECT_EQ(m_Fake->Find(m_Native)->rect, CRect(1380, 50, 1580, 150));
}

} // namespace
