// Touch screens as clicks and keys: a tap is a click where the finger came down and leaves nothing
// lit; a vertical swipe over the window's scroll area is one Up or Down press per line swiped, and
// a flick adds the lines its glide covers; any other touch is a release at no place; a second
// finger is left alone.
#include <gtest/gtest.h>

#include "tests/toolkit/window/offscreen_display_fixture.h"
#include "tests/toolkit/window/input_recording_frame.h"
#include "toolkit/base/virtual_keys.h"
#include "toolkit/window/touch_input.h"

namespace {

using toolkit::platform::EventKind;
using Lines = std::vector<std::string>;

// The scroll area: 300 pixels wide, 150 high, lines of 45 pixels.
const CRect kArea(100, 100, 400, 250);
constexpr int kLine = 45;

class TouchInput : public OnOffscreenDisplay<InputRecordingFrame, 640, 480> {
protected:
    void SetUp() override
    {
        OnOffscreenDisplay::SetUp();
        SetTouchScrollArea(m_Frame->m_hWnd, kArea, kLine);
        m_Frame->records.clear();
    }
    void Finger(EventKind kind, CPoint p, std::uint32_t timeMs, std::int64_t finger = 1)
    {
        toolkit::window::PushTouch(m_Frame->m_hWnd, kind, p, timeMs, finger);
        toolkit::window::PumpPendingMessages();
    }
    // A finger moved straight from `from` to `to` in `steps` moves, one each `stepMs`, from `t`.
    std::uint32_t Slide(CPoint from, CPoint to, int steps, std::uint32_t t, std::uint32_t stepMs)
    {
        for (int i = 1; i <= steps; ++i) {
            t += stepMs;
            Finger(EventKind::TouchMove, from + CPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps), t);
        }
        return t;
    }
    Lines Take() { return m_Frame->Take(); }

    static Lines Presses(UINT key, int count)
    {
        Lines out;
        for (int i = 0; i < count; ++i) {
            out.push_back("key " + std::to_string(key));
            out.push_back("keyup " + std::to_string(key));
        }
        return out;
    }
};

TEST_F(TouchInput, ATapIsAClickWhereTheFingerCameDownAndThenAMoveAway)
{
    struct Case {
        const char* what;
        CPoint down;
        CPoint up;
    };
    const Case cases[] = {
        {"still", CPoint(30, 40), CPoint(30, 40)},
        {"a little unsteady", CPoint(500, 300), CPoint(508, 292)},
        {"on the scroll area", CPoint(200, 150), CPoint(203, 156)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Finger(EventKind::TouchDown, c.down, 1000);
        EXPECT_EQ(Take(), Lines{}) << "nothing before the finger is lifted";
        Finger(EventKind::TouchMove, c.up, 1100);
        Finger(EventKind::TouchUp, c.up, 1200);
        const std::string at = std::to_string(c.down.x) + "," + std::to_string(c.down.y);
        EXPECT_EQ(Take(), (Lines{"down " + at, "up " + at, "move -1,-1"}));
    }
}

TEST_F(TouchInput, AFingerThatMovesAndIsNoSwipeIsOnlyAReleaseAtNoPlace)
{
    struct Case {
        const char* what;
        CPoint from;
        CPoint to;
    };
    const Case cases[] = {
        {"sideways over the scroll area", CPoint(150, 200), CPoint(300, 190)},
        {"up and down outside it", CPoint(500, 400), CPoint(500, 200)},
        {"from outside into it", CPoint(150, 300), CPoint(150, 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Finger(EventKind::TouchDown, c.from, 0);
        Slide(c.from, c.to, 10, 0, 50);
        Finger(EventKind::TouchUp, c.to, 600);
        EXPECT_EQ(Take(), Lines{"up -1,-1"});
    }
}

TEST_F(TouchInput, ASwipeIsOnePressPerLineAsTheFingerCoversIt)
{
    // Up by 100 pixels, slowly (1 pixel in 10 ms): two lines, each pressed as the finger passes it.
    const CPoint start(250, 240);
    Finger(EventKind::TouchDown, start, 0);
    std::uint32_t t = Slide(start, start + CPoint(0, -44), 44, 0, 10);
    EXPECT_EQ(Take(), Lines{});
    t = Slide(start + CPoint(0, -44), start + CPoint(0, -45), 1, t, 10);
    EXPECT_EQ(Take(), Presses(VK_DOWN, 1));
    t = Slide(start + CPoint(0, -45), start + CPoint(0, -100), 55, t, 10);
    EXPECT_EQ(Take(), Presses(VK_DOWN, 1));
    // Back down to less than a line from where it came down: both lines back up; then lifted
    // slowly: no more.
    t = Slide(start + CPoint(0, -100), start + CPoint(0, -60), 40, t, 10);
    EXPECT_EQ(Take(), Presses(VK_UP, 1));
    t = Slide(start + CPoint(0, -60), start + CPoint(0, -40), 20, t, 10);
    EXPECT_EQ(Take(), Presses(VK_UP, 1));
    Finger(EventKind::TouchUp, start + CPoint(0, -40), t + 10);
    EXPECT_EQ(Take(), Lines{"up -1,-1"});

    // A swipe down is Up presses, and may leave the area once it has started in it.
    Finger(EventKind::TouchDown, CPoint(150, 110), 5000);
    t = Slide(CPoint(150, 110), CPoint(160, 340), 230, 5000, 10);
    Finger(EventKind::TouchUp, CPoint(160, 340), t + 300);
    Lines expected = Presses(VK_UP, 230 / kLine);
    expected.push_back("up -1,-1");
    EXPECT_EQ(Take(), expected);
}

TEST_F(TouchInput, AFlickGoesOnAsFarAsItsGlideCarries)
{
    struct Case {
        const char* what;
        int pixels;         // swiped (negative: down)
        std::uint32_t ms;   // in that time, in 10 steps
        std::uint32_t rest; // before the finger is lifted
        UINT key;
        int presses;
    };
    const Case cases[] = {
        // 2 pixels a millisecond: 60 swiped + 160 glided = 220, 4.9 lines: 5 presses.
        {"quick, up", 60, 30, 0, VK_DOWN, 5},
        // 1 pixel a millisecond down: 50 + 80 = 130, 2.9 lines: 3.
        {"quick, down", -50, 50, 0, VK_UP, 3},
        // The same swipe resting still before the lift is no flick: 1 line.
        {"resting first", 60, 30, 150, VK_DOWN, 1},
        // Too slow to be a flick (0.3 pixels a millisecond): 2 lines, no more.
        {"slow", 90, 300, 0, VK_DOWN, 2},
    };
    std::uint32_t t = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPoint start(250, c.pixels > 0 ? 240 : 110);
        const CPoint end = start + CPoint(0, -c.pixels);
        Finger(EventKind::TouchDown, start, t);
        t = Slide(start, end, 10, t, c.ms / 10);
        if (c.rest > 0) {
            t += c.rest;
            Finger(EventKind::TouchMove, end, t);
        }
        Finger(EventKind::TouchUp, end, t);
        Lines expected = Presses(c.key, c.presses);
        expected.push_back("up -1,-1");
        EXPECT_EQ(Take(), expected);
        t += 10000;
    }
}

TEST_F(TouchInput, ASecondFingerIsLeftAloneAndTheAreaCanBeTakenAway)
{
    Finger(EventKind::TouchDown, CPoint(250, 240), 0, 1);
    Finger(EventKind::TouchDown, CPoint(500, 400), 10, 2);
    Finger(EventKind::TouchMove, CPoint(500, 100), 20, 2);
    Finger(EventKind::TouchUp, CPoint(500, 100), 30, 2);
    EXPECT_EQ(Take(), Lines{});
    Finger(EventKind::TouchUp, CPoint(250, 240), 500, 1);
    EXPECT_EQ(Take(), (Lines{"down 250,240", "up 250,240", "move -1,-1"}));

    SetTouchScrollArea(m_Frame->m_hWnd, CRect(), kLine);
    Finger(EventKind::TouchDown, CPoint(250, 240), 1000);
    Slide(CPoint(250, 240), CPoint(250, 100), 14, 1000, 50);
    Finger(EventKind::TouchUp, CPoint(250, 100), 2000);
    EXPECT_EQ(Take(), Lines{"up -1,-1"});
}

} // namespace
