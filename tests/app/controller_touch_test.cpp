// The menu driven by a game controller and by a touch screen alone, through the real display: SDL's
// virtual controllers plugged in on each screen and SDL finger events, as a player on a TV machine
// or a kiosk would use them. The controller's buttons and stick, its repeat on the test clock,
// unplugging, two controllers; a tap on each target and swipes over the list.
#include <functional>

#include "tests/app/screens_harness.h"
#include "toolkit/platform/virtual_input_testing.h"

namespace {

using namespace screens;
namespace content = fixtures::screen_content;
using fixtures::StartEntry;
using toolkit::platform::PadButton;
using toolkit::platform::VirtualPad;

fixtures::ScreenContentSpec Entries(int count, const std::string& button = "I")
{
    fixtures::ScreenContentSpec spec;
    for (int i = 0; i < count; ++i)
        spec.list->records.push_back(StartEntry("Entry " + std::to_string(i), "e" + std::to_string(i), "N", button));
    return spec;
}

// A button pressed and let go, the loop taking each as it comes.
void Tap(const Menu& menu, VirtualPad& pad, PadButton button)
{
    pad.Press(button);
    menu.Pump();
    pad.Release(button);
    menu.Pump();
}

// The tag of the one entry `action` starts; empty when it starts none within a short time.
std::string Started(const Menu& menu, const std::function<void()>& action)
{
    const std::size_t before = menu.Content().Starts().size();
    action();
    const auto starts = menu.StartsAfter(before + 1);
    return starts.size() == before + 1 ? starts.back().arguments : std::string();
}

// What A starts: the selected entry.
std::string Selected(const Menu& menu, VirtualPad& pad)
{
    return Started(menu, [&] { Tap(menu, pad, PadButton::A); });
}

COLORREF ActionButtonColor(const Menu& menu)
{
    return menu.AreaPixel(ButtonMiddle(kActionCorner).x, ButtonMiddle(kActionCorner).y);
}
COLORREF QuitButtonColor(const Menu& menu)
{
    return menu.AreaPixel(ButtonMiddle(kQuitCorner).x, ButtonMiddle(kQuitCorner).y);
}

// A menu started on the intro picture (the video was shown today).
void StartOnIntroPicture(Menu& menu)
{
    ASSERT_TRUE(menu.ContentOk());
    ASSERT_TRUE(Menu::WriteDate(Today()));
    menu.Start();
    ASSERT_EQ(menu.Screen(), tScreen::IntroPicture);
}

// ---------------------------------------------------------------------------------------------------
// Game controllers.

TEST(ControllerScreens, PluggedInDuringTheVideoItDoesNothingThereThenEndsTheIntroPicture)
{
    fixtures::ScreenContentSpec spec = Entries(3);
    spec.videoFrames = 40; // 4 s: still playing while the buttons are pressed
    Menu menu(spec);
    ASSERT_TRUE(menu.ContentOk());
    menu.Start();
    ASSERT_EQ(menu.Screen(), tScreen::IntroVideo);
    VirtualPad pad;
    ASSERT_TRUE(pad.IsPlugged());
    menu.Pump();
    for (PadButton b : {PadButton::A, PadButton::Start, PadButton::B, PadButton::Back, PadButton::DpadDown})
        Tap(menu, pad, b);
    EXPECT_EQ(menu.Screen(), tScreen::IntroVideo) << "a button ended the video";
    ASSERT_NE(menu.Frame(), nullptr);
    ASSERT_TRUE(menu.PumpUntil([&] { return menu.Screen() == tScreen::IntroPicture; }));
    Tap(menu, pad, PadButton::A);
    EXPECT_EQ(menu.Screen(), tScreen::Menu);
    EXPECT_TRUE(menu.StartsAfter(1, 300ms).empty()) << "the press that ended the picture started an entry";
}

TEST(ControllerScreens, OnTheIntroPictureABAndStartEndItTheOtherButtonsDoNot)
{
    struct Case {
        PadButton button;
        bool ends;
    };
    const Case cases[] = {
        {PadButton::A, true},
        {PadButton::Start, true},
        {PadButton::B, true},
        {PadButton::Back, false},
        {PadButton::DpadDown, false},
        {PadButton::DpadUp, false},
        {PadButton::LeftShoulder, false},
        {PadButton::RightShoulder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        Menu menu(Entries(3));
        StartOnIntroPicture(menu);
        VirtualPad pad; // plugged in on the intro picture
        menu.Pump();
        Tap(menu, pad, c.button);
        menu.PumpFor(50ms);
        ASSERT_NE(menu.Frame(), nullptr) << "B on the intro picture closed the menu";
        EXPECT_EQ(menu.Screen(), c.ends ? tScreen::Menu : tScreen::IntroPicture);
        if (c.ends) {
            // The menu opens at rest: nothing started, nothing lit, the first entry selected.
            EXPECT_TRUE(menu.StartsAfter(1, 200ms).empty());
            EXPECT_EQ(ActionButtonColor(menu), Color(content::kInstallFrames[0]));
            EXPECT_EQ(QuitButtonColor(menu), Color(content::kQuitFrames[0]));
            EXPECT_EQ(Selected(menu, pad), "e0");
        }
    }
}

TEST(ControllerMenu, EachButtonDoesWhatItsKeyDoes)
{
    Menu menu(Entries(6));
    StartOnIntroPicture(menu);
    menu.Click(CPoint(5, 5));
    ASSERT_EQ(menu.Screen(), tScreen::Menu);
    VirtualPad pad; // plugged in on the menu
    menu.Pump();
    toolkit::system::TestClock clock; // the glide runs on it
    struct Step {
        std::vector<PadButton> moves;
        PadButton confirm;
        const char* started;
    };
    const Step steps[] = {
        {{}, PadButton::A, "e0"},
        {{PadButton::DpadDown}, PadButton::A, "e1"},
        {{PadButton::RightShoulder}, PadButton::Start, "e3"}, // a page is two rows
        {{PadButton::DpadDown, PadButton::DpadDown}, PadButton::A, "e5"},
        {{PadButton::DpadDown}, PadButton::A, "e5"}, // the last entry stays
        {{PadButton::LeftShoulder}, PadButton::Start, "e3"},
        {{PadButton::DpadUp}, PadButton::A, "e2"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.started);
        for (PadButton b : s.moves)
            Tap(menu, pad, b);
        menu.PumpFor(600ms); // the glide
        EXPECT_EQ(Started(menu, [&] { Tap(menu, pad, s.confirm); }), s.started);
        ASSERT_EQ(menu.Screen(), tScreen::Menu);
    }
    // Nothing the controller did lit a button.
    EXPECT_EQ(ActionButtonColor(menu), Color(content::kInstallFrames[0]));
    EXPECT_EQ(QuitButtonColor(menu), Color(content::kQuitFrames[0]));
}

TEST(ControllerMenu, BAndBackCloseTheMenuWithoutStartingAnything)
{
    for (PadButton close : {PadButton::B, PadButton::Back}) {
        SCOPED_TRACE(static_cast<int>(close));
        Menu menu(Entries(2));
        StartOnIntroPicture(menu);
        menu.Click(CPoint(5, 5));
        VirtualPad pad;
        menu.Pump();
        pad.Press(close);
        EXPECT_TRUE(menu.PumpUntil([&] { return menu.Frame() == nullptr; }));
        EXPECT_TRUE(menu.StartsAfter(1, 200ms).empty());
        EXPECT_TRUE(menu.App().m_LaunchFile.IsEmpty());
    }
}

TEST(ControllerMenu, TheStickHasADeadZoneAndRepeatsOnTheTestClockUntilUnplugged)
{
    Menu menu(Entries(10));
    StartOnIntroPicture(menu);
    menu.Click(CPoint(5, 5));
    VirtualPad pad;
    VirtualPad other;
    menu.Pump();
    toolkit::system::TestClock clock;
    const toolkit::platform::KeyRepeatPace pace; // the desktop's pace where it cannot be asked

    // Resting a third of the way down for long moves nothing.
    pad.SetStickY(12000);
    menu.Pump();
    menu.PumpFor(3s);
    EXPECT_EQ(Selected(menu, other), "e0");

    // Pushed down past half way: a move at once, one after the delay, one each interval.
    pad.SetStickY(30000);
    menu.Pump();
    menu.PumpFor(std::chrono::milliseconds(pace.delayMs + pace.intervalMs + pace.intervalMs / 2));
    pad.SetStickY(0);
    menu.Pump();
    menu.PumpFor(1s);
    EXPECT_EQ(Selected(menu, other), "e3");

    // Unplugged while the D-pad is held: the repeat stops.
    pad.Press(PadButton::DpadDown);
    menu.Pump();
    menu.PumpFor(std::chrono::milliseconds(pace.delayMs + pace.intervalMs / 2));
    pad.Unplug();
    menu.Pump();
    menu.PumpFor(2s);
    EXPECT_EQ(Selected(menu, other), "e5");
}

TEST(ControllerMenu, TwoControllersAtOnce)
{
    Menu menu(Entries(4));
    StartOnIntroPicture(menu);
    VirtualPad first;
    VirtualPad second;
    menu.Pump();
    Tap(menu, second, PadButton::Start); // ends the intro picture
    ASSERT_EQ(menu.Screen(), tScreen::Menu);
    toolkit::system::TestClock clock;
    first.Press(PadButton::DpadDown);
    menu.Pump();
    second.Press(PadButton::DpadDown);
    menu.Pump();
    first.Release(PadButton::DpadDown);
    second.Release(PadButton::DpadDown);
    menu.PumpFor(600ms);
    EXPECT_EQ(Selected(menu, first), "e2");
    Tap(menu, second, PadButton::DpadUp);
    menu.PumpFor(600ms);
    EXPECT_EQ(Selected(menu, second), "e1");
}

// ---------------------------------------------------------------------------------------------------
// Touch.

class Finger {
public:
    explicit Finger(const Menu& menu)
        : m_Menu(menu)
    {}
    // Down, moved and lifted at points of the 640 x 480 area, `stepMs` apart.
    void Touch(std::initializer_list<CPoint> path, std::uint32_t stepMs = 20)
    {
        const auto native = toolkit::window::NativeWindowOf(m_Menu.Hwnd());
        std::size_t i = 0;
        for (const CPoint& p : path) {
            const EventKind kind = i == 0                 ? EventKind::TouchDown
                                   : i + 1 == path.size() ? EventKind::TouchUp
                                                          : EventKind::TouchMove;
            toolkit::platform::PushFinger(native, kind, Menu::InArea(p.x, p.y), m_Time);
            m_Time += stepMs;
            ++i;
        }
        m_Menu.Pump();
        m_Time += 1000;
    }
    void Tap(CPoint p) { Touch({p, p}); }
    // A finger moved straight from `from` to `to` in 10 steps `stepMs` apart, then lifted there.
    void Swipe(CPoint from, CPoint to, std::uint32_t stepMs)
    {
        std::vector<CPoint> path;
        for (int i = 0; i <= 10; ++i)
            path.push_back(from + CPoint((to.x - from.x) * i / 10, (to.y - from.y) * i / 10));
        path.push_back(to);
        const auto native = toolkit::window::NativeWindowOf(m_Menu.Hwnd());
        for (std::size_t i = 0; i < path.size(); ++i) {
            const EventKind kind = i == 0                 ? EventKind::TouchDown
                                   : i + 1 == path.size() ? EventKind::TouchUp
                                                          : EventKind::TouchMove;
            toolkit::platform::PushFinger(native, kind, Menu::InArea(path[i].x, path[i].y), m_Time);
            if (i + 2 < path.size())
                m_Time += stepMs;
        }
        m_Menu.Pump();
        m_Time += 1000;
    }

private:
    const Menu& m_Menu;
    std::uint32_t m_Time = 1000;
};

// The rows of the list at rest, in area coordinates: the entry before the selection, the
// selection, the entry after it.
const CPoint kTopRow(300, 147);
const CPoint kBottomRow(300, 237);

TEST(TouchScreens, ATapEndsTheIntroPictureAndClicksEachTargetLeavingNothingLit)
{
    Menu menu(Entries(4));
    StartOnIntroPicture(menu);
    Finger finger(menu);
    toolkit::system::TestClock clock;
    // On the intro picture, right where Install will be: the menu opens and Install is not lit.
    finger.Tap(ButtonMiddle(kActionCorner));
    ASSERT_EQ(menu.Screen(), tScreen::Menu);
    menu.PumpFor(600ms);
    EXPECT_EQ(ActionButtonColor(menu), Color(content::kInstallFrames[0]));
    EXPECT_TRUE(menu.StartsAfter(1, 200ms).empty());

    // The rows: the bottom one selects the next entry, the top one the one before.
    finger.Tap(kBottomRow);
    finger.Tap(kBottomRow);
    menu.PumpFor(600ms);
    finger.Tap(kTopRow);
    menu.PumpFor(600ms);
    EXPECT_EQ(Started(menu, [&] { menu.Key(VK_RETURN); }), "e1");

    // Install starts the selection, and is not left lit.
    EXPECT_EQ(Started(menu, [&] { finger.Tap(ButtonMiddle(kActionCorner)); }), "e1");
    EXPECT_EQ(ActionButtonColor(menu), Color(content::kInstallFrames[0]));

    // Quit closes the menu.
    finger.Tap(ButtonMiddle(kQuitCorner));
    EXPECT_TRUE(menu.PumpUntil([&] { return menu.Frame() == nullptr; }));
    EXPECT_TRUE(menu.App().m_LaunchFile.IsEmpty());
}

TEST(TouchScreens, ATapOnRunStartsTheEntry)
{
    Menu menu(Entries(2, "R"));
    StartOnIntroPicture(menu);
    Finger finger(menu);
    finger.Tap(CPoint(600, 20));
    ASSERT_EQ(menu.Screen(), tScreen::Menu);
    toolkit::system::TestClock clock;
    menu.PumpFor(600ms);
    ASSERT_EQ(ActionButtonColor(menu), Color(content::kRunFrames[0]));
    EXPECT_EQ(Started(menu, [&] { finger.Tap(ButtonMiddle(kActionCorner)); }), "e0");
    EXPECT_EQ(ActionButtonColor(menu), Color(content::kRunFrames[0]));
    EXPECT_EQ(menu.Screen(), tScreen::Menu);
}

TEST(TouchScreens, ASwipeOverTheListMovesTheSelectionByTheRowsSwipedAndAFlickGlidesOn)
{
    Menu menu(Entries(12));
    StartOnIntroPicture(menu);
    Finger finger(menu);
    // A swipe on the intro picture ends it too.
    finger.Swipe(CPoint(300, 400), CPoint(300, 200), 30);
    ASSERT_EQ(menu.Screen(), tScreen::Menu);
    toolkit::system::TestClock clock;
    struct Step {
        const char* what;
        CPoint from, to;
        std::uint32_t stepMs;
        const char* selected;
    };
    const Step steps[] = {
        // Slowly up by two rows and a bit: two entries on.
        {"up two rows", CPoint(300, 240), CPoint(300, 140), 40, "e2"},
        // Slowly down by one row: one back.
        {"down a row", CPoint(300, 140), CPoint(310, 195), 40, "e1"},
        // A quick flick up by 50 pixels (2.5 pixels a millisecond): it glides 200 more, 5.6 rows in
        // all: six entries on.
        {"flick up", CPoint(300, 240), CPoint(300, 190), 2, "e7"},
        // Over the picture beside the list: nothing moves.
        {"beside the list", CPoint(20, 400), CPoint(20, 140), 40, "e7"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        finger.Swipe(s.from, s.to, s.stepMs);
        menu.PumpFor(1s);
        EXPECT_EQ(Started(menu, [&] { menu.Key(VK_RETURN); }), s.selected);
    }
    EXPECT_EQ(ActionButtonColor(menu), Color(content::kInstallFrames[0]));
}

} // namespace
