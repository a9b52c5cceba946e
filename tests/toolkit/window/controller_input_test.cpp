// Game controllers as keys: the table of buttons and the messages each makes, the left stick's
// dead zone, repeat at the desktop's pace on the test clock, unplugging while a direction is held,
// several controllers at once, and presses while the program has no keyboard focus.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/toolkit/window/offscreen_display_fixture.h"
#include "tests/toolkit/window/input_recording_frame.h"
#include "toolkit/base/virtual_keys.h"
#include "toolkit/system/clock.h"

namespace {

using namespace std::chrono_literals;
using toolkit::platform::PadButton;
using Lines = std::vector<std::string>;

class ControllerInput : public OnOffscreenDisplay<InputRecordingFrame, 640, 480> {
protected:
    void SetUp() override
    {
        m_Display.SetKeyRepeat({400, 50});
        OnOffscreenDisplay::SetUp();
        m_Frame->records.clear();
    }
    void Press(PadButton b, int controller = 1) { Push(b, true, controller); }
    void Release(PadButton b, int controller = 1) { Push(b, false, controller); }
    void Push(PadButton b, bool down, int controller)
    {
        toolkit::window::PushPadButton(controller, b, down);
        toolkit::window::PumpPendingMessages();
    }
    void Stick(int y, int controller = 1)
    {
        toolkit::window::PushPadStick(controller, y);
        toolkit::window::PumpPendingMessages();
    }
    // Lets the test clock run, every timer firing at its time.
    static void Run(std::chrono::milliseconds time)
    {
        toolkit::window::PumpMessagesFor(static_cast<unsigned>(time.count()));
    }
    Lines Take() { return m_Frame->Take(); }

    toolkit::system::TestClock m_Clock;
};

std::string Key(UINT key) { return "key " + std::to_string(key); }
std::string Repeat(UINT key) { return "key " + std::to_string(key) + " repeat"; }
std::string KeyUp(UINT key) { return "keyup " + std::to_string(key); }
// The release at no place of the window that A, B and Start make as well.
const std::string kReleaseNowhere = "up -1,-1";

TEST_F(ControllerInput, EachButtonMakesItsKeyAndTheConfirmingOnesALeftButtonRelease)
{
    struct Case {
        PadButton button;
        Lines onPress;
        Lines onRelease;
    };
    const Case cases[] = {
        {PadButton::DpadUp, {Key(VK_UP)}, {KeyUp(VK_UP)}},
        {PadButton::DpadDown, {Key(VK_DOWN)}, {KeyUp(VK_DOWN)}},
        {PadButton::LeftShoulder, {Key(VK_PRIOR)}, {KeyUp(VK_PRIOR)}},
        {PadButton::RightShoulder, {Key(VK_NEXT)}, {KeyUp(VK_NEXT)}},
        {PadButton::A, {Key(VK_RETURN), kReleaseNowhere}, {KeyUp(VK_RETURN)}},
        {PadButton::Start, {Key(VK_RETURN), kReleaseNowhere}, {KeyUp(VK_RETURN)}},
        {PadButton::B, {Key(VK_ESCAPE), kReleaseNowhere}, {KeyUp(VK_ESCAPE)}},
        {PadButton::Back, {Key(VK_ESCAPE)}, {KeyUp(VK_ESCAPE)}},
        {PadButton::None, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        Press(c.button);
        EXPECT_EQ(Take(), c.onPress);
        // A second press report of a button already down changes nothing.
        Press(c.button);
        EXPECT_EQ(Take(), Lines{});
        Release(c.button);
        EXPECT_EQ(Take(), c.onRelease);
        // A release of a button not down makes no key-up.
        Release(c.button);
        EXPECT_EQ(Take(), Lines{});
    }
}

TEST_F(ControllerInput, HeldDirectionsAndPagesRepeatAtTheDesktopsPaceTheOthersDoNot)
{
    for (PadButton b : {PadButton::DpadDown, PadButton::DpadUp, PadButton::LeftShoulder, PadButton::RightShoulder}) {
        SCOPED_TRACE(static_cast<int>(b));
        const DWORD start = GetTickCount();
        Press(b);
        Run(399ms);
        ASSERT_EQ(m_Frame->records.size(), 1u) << "a repeat before the delay";
        Run(1ms + 100ms); // the delay, then two intervals
        const Lines seen = m_Frame->What();
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[1], seen[0] + " repeat");
        EXPECT_EQ(seen[3], seen[0] + " repeat");
        EXPECT_EQ(m_Frame->records[1].tick - start, 400u);
        EXPECT_EQ(m_Frame->records[2].tick - start, 450u);
        EXPECT_EQ(m_Frame->records[3].tick - start, 500u);
        Release(b);
        m_Frame->records.clear();
        Run(2s);
        EXPECT_EQ(Take(), Lines{}) << "a repeat after the release";
    }
    for (PadButton b : {PadButton::A, PadButton::B, PadButton::Start, PadButton::Back}) {
        SCOPED_TRACE(static_cast<int>(b));
        Press(b);
        Run(2s);
        Release(b);
        const Lines seen = Take();
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.rfind("key ", 0) == 0; }),
                  1);
    }
}

TEST_F(ControllerInput, TheStickMovesOnlyPastItsDeadZoneAndLetsGoWellInsideIt)
{
    struct Step {
        int y;
        Lines expected;
    };
    const Step steps[] = {
        {3000, {}},                            // resting off centre
        {-12000, {}},                          // a third of the way up: still nothing
        {16000, {}},                           // just short of half way
        {17000, {Key(VK_DOWN)}},               // past half way down
        {32767, {}},                           // further: still the one press
        {12000, {}},                           // back, but not below a third: still held
        {16500, {}},                           // trembling around the threshold: nothing
        {10000, {KeyUp(VK_DOWN)}},             // let go
        {-20000, {Key(VK_UP)}},                // up
        {32767, {KeyUp(VK_UP), Key(VK_DOWN)}}, // flicked over to down at once
        {0, {KeyUp(VK_DOWN)}},                 // centred
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.y);
        Stick(s.y);
        EXPECT_EQ(Take(), s.expected);
    }
    // A stick resting inside the dead zone for a long time never drifts the list.
    Stick(15000);
    Run(10s);
    Stick(-15000);
    Run(10s);
    EXPECT_EQ(Take(), Lines{});
    // Held past it, the stick repeats as the D-pad does.
    Stick(-30000);
    Run(500ms);
    EXPECT_EQ(Take(), (Lines{Key(VK_UP), Repeat(VK_UP), Repeat(VK_UP), Repeat(VK_UP)}));
    Stick(0);
}

TEST_F(ControllerInput, UnpluggingWhileADirectionIsHeldStopsTheRepeat)
{
    Press(PadButton::DpadDown, 7);
    Stick(-30000, 7);
    Run(450ms);
    EXPECT_EQ(Take(), (Lines{Key(VK_DOWN), Key(VK_UP), Repeat(VK_UP), Repeat(VK_UP)}));
    toolkit::window::PushPadRemoved(7);
    toolkit::window::PumpPendingMessages();
    const Lines released = Take();
    EXPECT_EQ(released.size(), 2u);
    EXPECT_NE(std::find(released.begin(), released.end(), KeyUp(VK_DOWN)), released.end());
    EXPECT_NE(std::find(released.begin(), released.end(), KeyUp(VK_UP)), released.end());
    Run(3s);
    EXPECT_EQ(Take(), Lines{});
    // Plugged in again (the same id may come back), it starts from nothing held.
    Press(PadButton::DpadDown, 7);
    EXPECT_EQ(Take(), Lines{Key(VK_DOWN)});
    Release(PadButton::DpadDown, 7);
}

TEST_F(ControllerInput, TwoControllersAtOnceTheLastHeldDirectionRepeats)
{
    Press(PadButton::DpadDown, 1);
    Run(100ms);
    Press(PadButton::DpadUp, 2);
    Run(450ms);
    // Only the second controller's Up repeats, from its own press on.
    EXPECT_EQ(Take(), (Lines{Key(VK_DOWN), Key(VK_UP), Repeat(VK_UP), Repeat(VK_UP)}));
    // Unplugging the first stops nothing of the second's.
    toolkit::window::PushPadRemoved(1);
    toolkit::window::PumpPendingMessages();
    EXPECT_EQ(Take(), Lines{KeyUp(VK_DOWN)});
    Run(100ms);
    EXPECT_EQ(Take(), (Lines{Repeat(VK_UP), Repeat(VK_UP)}));
    // Letting go of the repeating one stops the repeat.
    Release(PadButton::DpadUp, 2);
    Run(1s);
    EXPECT_EQ(Take(), Lines{KeyUp(VK_UP)});
    // As on a keyboard, any new press, on either controller, ends the repeat of what is held.
    Press(PadButton::DpadDown, 2);
    Run(420ms);
    Press(PadButton::A, 1);
    Run(1s);
    EXPECT_EQ(Take(), (Lines{Key(VK_DOWN), Repeat(VK_DOWN), Key(VK_RETURN), kReleaseNowhere}));
}

TEST_F(ControllerInput, WithoutTheKeyboardFocusNothingIsPressedAndNothingRepeats)
{
    Press(PadButton::DpadDown);
    Run(450ms);
    EXPECT_EQ(Take().size(), 3u);
    toolkit::window::PushFocus(m_Frame->m_hWnd, false);
    toolkit::window::PumpPendingMessages();
    Run(1s);
    Press(PadButton::A);
    Stick(30000);
    Run(1s);
    EXPECT_EQ(Take(), Lines{}) << "input while another program has the keyboard";
    Release(PadButton::A);
    Stick(0);
    Release(PadButton::DpadDown);
    toolkit::window::PushFocus(m_Frame->m_hWnd, true);
    toolkit::window::PumpPendingMessages();
    Take();
    Press(PadButton::A);
    EXPECT_EQ(Take(), (Lines{Key(VK_RETURN), kReleaseNowhere}));
}

} // namespace
