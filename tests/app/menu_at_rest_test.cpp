// The menu at rest: once the list has settled, the glide timer keeps ticking but a tick has nothing
// to draw, so it makes no DC and allocates nothing; the menu waiting for the user costs its wait.
#include "tests/allocation_count/allocation_count.h"
#include "tests/app/screens_harness.h"

namespace {

using namespace screens;
using fixtures::AllocationCount;

TEST(MenuAtRest, TicksOfASettledListAllocateNothingWhileAGlideStillDraws)
{
    fixtures::ScreenContentSpec spec;
    spec.list->records = {fixtures::StartEntry("Alpha", "alpha"), fixtures::StartEntry("Beta", "beta"),
                          fixtures::StartEntry("Gamma", "gamma")};
    Menu menu(spec);
    ASSERT_TRUE(menu.ContentOk());
    ASSERT_TRUE(Menu::WriteDate(Today()));
    menu.Start();
    menu.ToMenu();
    // The list glides to its selection, the pane follows a quarter of a second after it settles,
    // and the music starts after the first paint. The ticks run on the test clock: no waiting.
    toolkit::system::TestClock clock;
    menu.PumpFor(700ms);
    ASSERT_EQ(menu.Screen(), tScreen::Menu);

    long before = AllocationCount();
    menu.PumpFor(300ms); // fifteen ticks
    EXPECT_EQ(AllocationCount() - before, 0) << "ticks of a settled list allocated memory";

    // A glide draws (and so allocates): the count above can see the ticks' work.
    menu.Key(VK_END);
    before = AllocationCount();
    menu.PumpFor(100ms);
    EXPECT_GT(AllocationCount() - before, 0);
}

} // namespace
