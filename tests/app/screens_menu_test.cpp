// The main menu: its title from list.txt, Install or Run by the selected entry, the commands Enter,
// Install, Run, Escape and Quit, entries started at once or after the menu has gone, and a menu that
// still comes up when list.txt is missing.
#include <filesystem>
#include <map>

#include "tests/app/screens_harness.h"
#include "toolkit/platform/audio_testing.h"

namespace {

using namespace screens;
namespace content = fixtures::screen_content;
using fixtures::StartEntry;

// A menu started on the intro picture (the video was shown today) and clicked on to the main menu.
void OpenMenu(Menu& menu)
{
    ASSERT_TRUE(menu.ContentOk());
    ASSERT_TRUE(Menu::WriteDate(Today()));
    menu.Start();
    ASSERT_EQ(menu.Screen(), tScreen::IntroPicture);
    menu.Click(CPoint(5, 5));
    ASSERT_EQ(menu.Screen(), tScreen::Menu);
}

fixtures::ScreenContentSpec WithEntries(std::vector<fixtures::ListRecord> records)
{
    fixtures::ScreenContentSpec spec;
    spec.list->records = std::move(records);
    return spec;
}

COLORREF ActionButtonColor(const Menu& menu)
{
    return menu.AreaPixel(ButtonMiddle(kActionCorner).x, ButtonMiddle(kActionCorner).y);
}

std::string Canonical(const std::string& path) { return std::filesystem::weakly_canonical(path).string(); }

// How many starts had each argument text; every start ran in the content folder.
std::map<std::string, int> CountStarts(const Menu& menu, const std::vector<fixtures::ScreenContent::Start>& starts)
{
    std::map<std::string, int> counts;
    for (const auto& start : starts) {
        ++counts[start.arguments];
        EXPECT_EQ(Canonical(start.directory), Canonical(menu.Content().Root()));
    }
    return counts;
}

// ---------------------------------------------------------------------------------------------------
// The title.

struct Bounds {
    int count = 0;
    int top = 1 << 30;
    int bottom = -1;
};

Bounds TitlePixels(const Menu& menu, COLORREF color)
{
    Bounds b;
    for (int y = kTitleRect.top; y < kTitleRect.bottom; ++y)
        for (int x = kTitleRect.left; x < kTitleRect.right; ++x)
            if (menu.AreaPixel(x, y) == color) {
                ++b.count;
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

TEST(ScreensMenuTitle, DefaultsAndValuesFromTheListFile)
{
    struct Case {
        const char* what;
        std::optional<std::string> r, g, b;
        COLORREF expected;
    };
    const Case cases[] = {
        {"defaults: blue", {}, {}, {}, RGB(0, 0, 255)},
        {"256 gives 0, -1 gives 255", "256", "-1", "0", RGB(0, 255, 0)},
        {"300 gives 44, blanks and a sign", "-1", " 300", "+7x", RGB(255, 44, 7)},
        {"no digits give 0", "red", "0", "", RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::ScreenContentSpec spec;
        spec.list->title = "MOONWEIR";
        spec.list->titleColorR = c.r;
        spec.list->titleColorG = c.g;
        spec.list->titleColorB = c.b;
        Menu menu(spec);
        OpenMenu(menu);
        const Bounds title = TitlePixels(menu, c.expected);
        EXPECT_GT(title.count, 150) << "the title is not drawn in its colour";
        // Centred down the title rectangle.
        EXPECT_NEAR((title.top + title.bottom) / 2, (kTitleRect.top + kTitleRect.bottom) / 2, 6);
        // Nothing of the title outside its rectangle.
        EXPECT_EQ(menu.CountColorInArea(CRect(0, kTitleRect.bottom, 640, kListRect.top), c.expected), 0);
    }
}

TEST(ScreensMenuTitle, TheTextAndItsSizeComeFromTheListFileOrTheirDefaults)
{
    const COLORREF blue = RGB(0, 0, 255);
    auto titleHeight = [&](std::optional<std::string> title, std::optional<std::string> size) {
        fixtures::ScreenContentSpec spec;
        spec.list->title = title;
        spec.list->titleFontSize = size;
        Menu menu(spec);
        OpenMenu(menu);
        const Bounds b = TitlePixels(menu, blue);
        return b.count > 0 ? b.bottom - b.top + 1 : 0;
    };
    // The default title "Moonweir" at the default 24 points: capitals of about 23 pixels at 96 dpi.
    const int defaults = titleHeight(std::nullopt, std::nullopt);
    EXPECT_GE(defaults, 20);
    EXPECT_LE(defaults, 30);
    EXPECT_EQ(titleHeight("MMMM", "24"), titleHeight("MMMM", std::nullopt));
    const int small = titleHeight("MMMM", "12");
    const int large = titleHeight("MMMM", "48");
    EXPECT_GT(small, 0);
    EXPECT_GT(large, small * 3) << "12 points: " << small << " px, 48 points: " << large << " px";
    EXPECT_EQ(titleHeight("", std::nullopt), 0) << "an empty title draws nothing";
}

TEST(ScreensMenuTitle, SettingsAreReadWhateverTheLengthOfTheCurrentDirectory)
{
    const COLORREF green = RGB(0, 255, 0);
    for (std::size_t length : {std::size_t{40}, std::size_t{300}, std::size_t{1200}}) {
        SCOPED_TRACE("a current directory of more than " + std::to_string(length) + " characters");
        fixtures::ScreenContentSpec spec;
        spec.list->title = "MOONWEIR";
        spec.list->titleColorR = "0";
        spec.list->titleColorG = "255";
        spec.list->titleColorB = "0";
        Menu menu(spec);
        ASSERT_TRUE(menu.ContentOk());
        // The same content in a folder below the content's whose path is at least `length`
        // characters long.
        std::filesystem::path deep = menu.Content().Root();
        do
            deep /= std::string(100, 'd');
        while (deep.string().size() < length);
        std::filesystem::create_directories(deep);
        std::filesystem::copy(menu.Content().Path("WH_Data"), deep / "WH_Data",
                              std::filesystem::copy_options::recursive);
        const fixtures::CurrentDirectory inDeep(deep.string());
        OpenMenu(menu);
        EXPECT_GT(TitlePixels(menu, green).count, 150) << "the title is not in the colour list.txt gives";
    }
}

// ---------------------------------------------------------------------------------------------------
// Install and Run.

TEST(ScreensMenuButtons, InstallOnEntryThenTheSelectedEntrysButtonAfterTheFirstPaint)
{
    struct Case {
        const char* button;
        bool run;
    };
    for (const Case& c : {Case{"R", true}, Case{"r", true}, Case{"I", false}, Case{"x", false}, Case{"", false}}) {
        SCOPED_TRACE(std::string("Button field \"") + c.button + "\"");
        Menu menu(WithEntries({StartEntry("Alpha", "alpha", "N", c.button)}));
        ASSERT_TRUE(menu.ContentOk());
        ASSERT_TRUE(Menu::WriteDate(Today()));
        menu.Start();
        ASSERT_EQ(menu.Screen(), tScreen::IntroPicture);
        // The release that opens the menu, and a press on the shared place, before anything paints:
        // the press finds Install (its pressed frame shows), Run is hidden.
        menu.Frame()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        ASSERT_EQ(menu.Screen(), tScreen::Menu);
        const CPoint action = Menu::InArea(ButtonMiddle(kActionCorner).x, ButtonMiddle(kActionCorner).y);
        const unsigned started = Menu::ProgramsStarted();
        menu.Frame()->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(action.x, action.y));
        EXPECT_EQ(ActionButtonColor(menu), Color(content::kInstallFrames[2]));
        // Moved off and released elsewhere: no click.
        menu.Frame()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        menu.Frame()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        // The first paint shows the selected entry's button.
        menu.Pump();
        EXPECT_EQ(ActionButtonColor(menu), Color(c.run ? content::kRunFrames[0] : content::kInstallFrames[0]));
        EXPECT_EQ(Menu::ProgramsStarted(), started);
    }
}

TEST(ScreensMenuButtons, TheButtonFollowsTheSelectionOnceItHasSettled)
{
    Menu menu(WithEntries({StartEntry("Alpha", "alpha", "N", "R"), StartEntry("Beta", "beta", "N", "I"),
                           StartEntry("Gamma", "gamma", "N", "r")}));
    OpenMenu(menu);
    toolkit::system::TestClock clock; // the glide and the 250 ms rule run on it: no waiting
    EXPECT_EQ(ActionButtonColor(menu), Color(content::kRunFrames[0]));
    menu.Key(VK_DOWN);
    menu.PumpFor(600ms); // the glide, then the rest of more than 250 ms
    EXPECT_EQ(ActionButtonColor(menu), Color(content::kInstallFrames[0]));
    menu.Key(VK_DOWN);
    menu.PumpFor(600ms);
    EXPECT_EQ(ActionButtonColor(menu), Color(content::kRunFrames[0]));
}

// ---------------------------------------------------------------------------------------------------
// Starting entries.

TEST(ScreensMenuCommands, EnterInstallAndRunStartTheSameProgramInTheSameWay)
{
    Menu menu(WithEntries({StartEntry("Alpha", "alpha one", "N", "I"), StartEntry("Beta", "beta", "n", "R")}));
    OpenMenu(menu);
    toolkit::system::TestClock clock; // the glide and the 250 ms rule run on it; the starts in real time
    const CPoint action = Menu::InArea(ButtonMiddle(kActionCorner).x, ButtonMiddle(kActionCorner).y);

    // Alpha shows Install: Enter, Install, Enter again: three starts, the menu stays.
    ASSERT_EQ(ActionButtonColor(menu), Color(content::kInstallFrames[0]));
    menu.Key(VK_RETURN);
    menu.Click(action);
    menu.Key(VK_RETURN); // the keypad's Enter too: the display gives both the same code
    auto starts = menu.StartsAfter(3);
    EXPECT_EQ(CountStarts(menu, starts), (std::map<std::string, int>{{"alpha one", 3}}));
    ASSERT_NE(menu.Frame(), nullptr);
    EXPECT_EQ(menu.Screen(), tScreen::Menu);

    // Beta shows Run: Enter and Run.
    menu.Key(VK_DOWN);
    menu.PumpFor(600ms);
    ASSERT_EQ(ActionButtonColor(menu), Color(content::kRunFrames[0]));
    menu.Key(VK_RETURN);
    menu.Click(action);
    starts = menu.StartsAfter(5);
    EXPECT_EQ(CountStarts(menu, starts), (std::map<std::string, int>{{"alpha one", 3}, {"beta", 2}}));
    ASSERT_NE(menu.Frame(), nullptr);
    EXPECT_TRUE(menu.App().m_LaunchFile.IsEmpty());
}

TEST(ScreensMenuCommands, APressAndAReleaseOnDifferentPlacesClickNothing)
{
    const CPoint action = ButtonMiddle(kActionCorner);
    const CPoint quit = ButtonMiddle(kQuitCorner);
    struct Case {
        const char* what;
        CPoint press, release;
    };
    const Case cases[] = {
        {"press on Install, release outside", action, CPoint(10, 470)},
        {"press outside, release on Install", CPoint(10, 470), action},
        {"press on Quit, release outside", quit, CPoint(10, 470)},
        {"press outside, release on Quit", CPoint(10, 470), quit},
        {"press on Install, release on Quit", action, quit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu menu(WithEntries({StartEntry("Alpha", "alpha")}));
        OpenMenu(menu);
        const unsigned started = Menu::ProgramsStarted();
        menu.PushMove(Menu::InArea(c.press.x, c.press.y));
        menu.PushButton(EventKind::ButtonDown, Menu::InArea(c.press.x, c.press.y));
        menu.PushMove(Menu::InArea(c.release.x, c.release.y));
        menu.PushButton(EventKind::ButtonUp, Menu::InArea(c.release.x, c.release.y));
        menu.PumpAhead(1s); // the input, and whatever it left for later
        EXPECT_NE(menu.Frame(), nullptr);
        EXPECT_EQ(Menu::ProgramsStarted(), started);
    }
}

TEST(ScreensMenuCommands, EntriesStartedAfterCloseStartOnlyOnceTheMenuHasGone)
{
    struct Case {
        const char* what;
        const char* startMode;
        bool viaButton;
    };
    for (const Case& c : {Case{"Enter", "C", false}, Case{"Install", "c", true}}) {
        SCOPED_TRACE(c.what);
        Menu menu(WithEntries({StartEntry("Gamma", "gamma", c.startMode, "I")}));
        OpenMenu(menu);
        const unsigned started = Menu::ProgramsStarted();
        if (c.viaButton)
            menu.Click(Menu::InArea(ButtonMiddle(kActionCorner).x, ButtonMiddle(kActionCorner).y));
        else
            menu.Key(VK_RETURN);
        EXPECT_EQ(menu.Frame(), nullptr) << "the menu did not close";
        EXPECT_EQ(menu.App().m_LaunchDir, "WH_Data\\bin");
        EXPECT_EQ(menu.App().m_LaunchFile, "start.sh gamma");
        EXPECT_EQ(Menu::ProgramsStarted(), started) << "started while the menu was still there";
        // The loop ends; the application starts the entry on its way out.
        EXPECT_EQ(menu.App().Run(), 0);
        EXPECT_EQ(Menu::ProgramsStarted(), started + 1);
        const auto starts = menu.StartsAfter(1);
        EXPECT_EQ(CountStarts(menu, starts), (std::map<std::string, int>{{"gamma", 1}}));
    }
}

TEST(ScreensMenuCommands, EscapeAndQuitCloseTheMenuAndStartNothing)
{
    for (const bool viaQuit : {false, true}) {
        for (const char* startMode : {"N", "C"}) {
            SCOPED_TRACE(std::string(viaQuit ? "Quit" : "Escape") + " on an entry of start mode " + startMode);
            Menu menu(WithEntries({StartEntry("Alpha", "alpha", startMode, "I")}));
            OpenMenu(menu);
            const unsigned started = Menu::ProgramsStarted();
            if (viaQuit)
                menu.Click(Menu::InArea(ButtonMiddle(kQuitCorner).x, ButtonMiddle(kQuitCorner).y));
            else
                menu.Key(VK_ESCAPE);
            EXPECT_EQ(menu.Frame(), nullptr) << "the menu did not close";
            EXPECT_EQ(menu.App().Run(), 0);
            EXPECT_TRUE(menu.App().m_LaunchFile.IsEmpty());
            EXPECT_EQ(Menu::ProgramsStarted(), started);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// A content folder without list.txt.

TEST(ScreensMenuWithoutList, TheMenuComesUpWithTitleDefaultsAnEmptyListTheTimerAndTheMusic)
{
    fixtures::ScreenContentSpec spec;
    spec.list.reset();
    Menu menu(spec);
    OpenMenu(menu);
    // The title's defaults: "Moonweir" in blue.
    EXPECT_GT(TitlePixels(menu, RGB(0, 0, 255)).count, 150);
    // No names: the list shows only its backdrop.
    EXPECT_EQ(menu.CountInArea(kListRect, [](COLORREF c) { return c != Color(content::kMainFill); }), 0);
    EXPECT_TRUE(toolkit::platform::AudioSystemIsRunning()) << "the music does not play";
    // Enter and the Install button start nothing and leave the menu up.
    const unsigned started = Menu::ProgramsStarted();
    menu.Key(VK_RETURN);
    menu.Click(Menu::InArea(ButtonMiddle(kActionCorner).x, ButtonMiddle(kActionCorner).y));
    menu.Key(VK_DOWN);
    menu.PumpAhead(1s);
    ASSERT_NE(menu.Frame(), nullptr);
    EXPECT_EQ(Menu::ProgramsStarted(), started);
    EXPECT_EQ(menu.Screen(), tScreen::Menu);
    EXPECT_TRUE(KillTimer(menu.Frame()->m_hWnd, kScrollTimerId)) << "the glide's timer was not set";
}

} // namespace
