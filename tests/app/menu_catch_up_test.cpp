// The whole menu after a move of the selection, with no other input: once the selection has rested,
// the info pane shows the selected entry's text and the shared place its button, exactly as a full
// repaint of the menu would show them, whether the glide ended before the rest or after it; Enter
// then starts the entry they show.
#include <vector>

#include "tests/app/screens_harness.h"

namespace {

using namespace screens;
namespace content = fixtures::screen_content;
using fixtures::StartEntry;

// Neighbours differ in button and in Info.
fixtures::ScreenContentSpec Entries()
{
    fixtures::ScreenContentSpec spec;
    spec.list->records = {
        StartEntry("Alpha", "alpha", "N", "r", "Alpha: the first of the entries, shown with Run."),
        StartEntry("Beta", "beta", "N", "I", "Beta installs something, so it shows Install."),
        StartEntry("Gamma", "gamma", "N", "R", "Gamma runs at once: a third text of its own."),
        StartEntry("Delta", "delta", "N", "I", "Delta, the fourth; Install again."),
        StartEntry("Epsilon", "epsilon", "N", "r", "Epsilon closes the list with Run."),
    };
    return spec;
}
const char* const kTags[] = {"alpha", "beta", "gamma", "delta", "epsilon"};
bool ShowsRun(int index) { return index % 2 == 0; }

std::vector<COLORREF> PanePixels(const Menu& menu)
{
    std::vector<COLORREF> pixels;
    for (int y = kInfoRect.top; y < kInfoRect.bottom; ++y)
        for (int x = kInfoRect.left; x < kInfoRect.right; ++x)
            pixels.push_back(menu.AreaPixel(x, y));
    return pixels;
}

COLORREF ActionButtonColor(const Menu& menu)
{
    return menu.AreaPixel(ButtonMiddle(kActionCorner).x, ButtonMiddle(kActionCorner).y);
}
COLORREF ButtonColor(bool run) { return Color(run ? content::kRunFrames[0] : content::kInstallFrames[0]); }

TEST(MenuCatchUp, AfterTheRestThePaneAndTheButtonAreTheSelectedEntrysHoweverLongTheGlide)
{
    struct Case {
        const char* what;
        std::vector<UINT> toStart; // keys from the first entry to the start of the move
        UINT key;                  // 0: a click on the row above instead
        int selected;
    };
    const Case cases[] = {
        {"one row up: the glide ends before the rest", {VK_DOWN, VK_DOWN}, VK_UP, 1},
        {"a click on the row above: the glide ends before the rest", {VK_DOWN, VK_DOWN}, 0, 1},
        {"one row down: the glide ends after the rest", {VK_DOWN}, VK_DOWN, 2},
        {"several rows: the glide ends after the rest", {VK_DOWN}, VK_END, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu menu(Entries());
        ASSERT_TRUE(menu.ContentOk());
        ASSERT_TRUE(Menu::WriteDate(Today()));
        menu.Start();
        menu.ToMenu();
        toolkit::system::TestClock clock; // the glide and the 250 ms rule run on it: no waiting
        for (UINT key : c.toStart) {
            menu.Key(key);
            menu.PumpFor(1000ms);
        }
        const std::vector<COLORREF> before = PanePixels(menu);
        ASSERT_EQ(ActionButtonColor(menu), ButtonColor(!ShowsRun(c.selected))) << "the start is not settled";

        if (c.key != 0) {
            menu.Key(c.key);
        } else {
            const CPoint rowAbove = Menu::InArea(300, kListRect.top + 20);
            menu.Click(rowAbove);
        }
        menu.PumpFor(1000ms); // the glide and the rest, and more
        const std::vector<COLORREF> after = PanePixels(menu);
        EXPECT_EQ(ActionButtonColor(menu), ButtonColor(ShowsRun(c.selected))) << "the button stayed behind";
        EXPECT_NE(after, before) << "the pane stayed behind";

        // What a full repaint shows: the pane already showed it.
        menu.Frame()->Invalidate(FALSE);
        menu.Pump();
        EXPECT_EQ(PanePixels(menu), after) << "the pane showed another text than a repaint does";
        EXPECT_EQ(ActionButtonColor(menu), ButtonColor(ShowsRun(c.selected)));

        // Enter starts the entry they show.
        menu.Key(VK_RETURN);
        const auto starts = menu.StartsAfter(1);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].arguments, kTags[c.selected]);
    }
}

} // namespace
