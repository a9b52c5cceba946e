// The menu on a desktop of two monitors where the primary one is not at the desktop's corner: the
// window covers exactly the primary screen, and the 640 x 480 area is centred on it.
#include <gtest/gtest.h>

#include "tests/app/screens_harness.h"
#include "tests/fixtures/test_display.h"

namespace {

using fixtures::TestDisplay;

TEST(PrimaryScreen, TheMenuCoversThePrimaryScreenWhereverTheDesktopPutsIt)
{
    // An 800 x 600 primary screen to the right of a 1024-wide monitor.
    TestDisplay display(CSize(800, 600));
    display.PlaceScreen(CPoint(1024, 0));
    toolkit::platform::UseDisplay(&display);
    {
        screens::Menu menu;
        ASSERT_TRUE(menu.ContentOk());
        menu.Start();
        menu.ToMenu();
        menu.Pump();
        const TestDisplay::Window* shown = display.Find(toolkit::window::NativeWindowOf(menu.Hwnd()));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->rect, CRect(1024, 0, 1824, 600));
        EXPECT_TRUE(shown->shown);
        // What it shows: black all round the area at (80, 60), the picture inside.
        const auto at = [&](int x, int y) { return shown->pixels[static_cast<std::size_t>(y * 800 + x)]; };
        for (const CPoint p : {CPoint(79, 300), CPoint(720, 300), CPoint(400, 59), CPoint(400, 540)})
            EXPECT_EQ(at(p.x, p.y), 0u) << p.x << "," << p.y;
        int lit = 0;
        for (int y = 60; y < 540; y += 8)
            for (int x = 80; x < 720; x += 8)
                lit += at(x, y) != 0 ? 1 : 0;
        EXPECT_GT(lit, 80 * 60 / 2) << "the area's picture is shown inside";
    }
    toolkit::platform::UseDisplay(nullptr);
}

} // namespace
