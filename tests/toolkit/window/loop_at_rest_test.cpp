// The loop at rest on the real clock: it sleeps until the next timer is due (a handful of waits
// per tick, never a spin through the last fraction of a millisecond), a timer never fires before
// its period, and a tick that draws nothing allocates no memory on the way through the loop.
#include <gtest/gtest.h>

#include <vector>

#include "tests/allocation_count/allocation_count.h"
#include "tests/toolkit/window/offscreen_display_fixture.h"
#include "tests/fixtures/test_display.h"
#include "toolkit/system/clock.h"
#include "toolkit/window/afxwin.h"
#include "toolkit/window/window_driving.h"

namespace {

using fixtures::TestDisplay;
using toolkit::system::ClockTime;

constexpr int kTicks = 25;
constexpr UINT kPeriodMs = 20;
constexpr int kWarmTicks = 3; // the first ticks may grow what the loop keeps

struct RestRun {
    std::vector<ClockTime> fires;
    long allocationsAtWarm = 0;
    long allocationsAtEnd = 0;
};
RestRun* g_Run = nullptr;

void CountTick(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    RestRun& run = *g_Run;
    run.fires.push_back(toolkit::system::Now()); // reserved: no allocation
    const int n = static_cast<int>(run.fires.size());
    if (n == kWarmTicks)
        run.allocationsAtWarm = fixtures::AllocationCount();
    if (n == kTicks) {
        run.allocationsAtEnd = fixtures::AllocationCount();
        KillTimer(hwnd, id);
        PostQuitMessage(0);
    }
}

using LoopAtRest = OnOffscreenDisplay<CFrameWnd, 64, 48>;

TEST_F(LoopAtRest, SleepsUntilEachTickWithoutSpinningOrAllocating)
{
    RestRun run;
    run.fires.reserve(kTicks);
    g_Run = &run;
    const ClockTime start = toolkit::system::Now();
    const int callsBefore = m_Display.NextEventCount();
    ASSERT_NE(::SetTimer(m_Frame->m_hWnd, 9, kPeriodMs, CountTick), 0u);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0))
        DispatchMessage(&msg);
    g_Run = nullptr;
    ASSERT_EQ(static_cast<int>(run.fires.size()), kTicks);

    // Never early: every tick comes a whole period after the one before (the moment the timer
    // was re-armed lies a little before the callback, hence the small allowance).
    const auto period = std::chrono::milliseconds(kPeriodMs);
    const auto allowance = std::chrono::microseconds(300);
    EXPECT_GE(run.fires[0] - start, period - allowance);
    for (int i = 1; i < kTicks; ++i)
        EXPECT_GE(run.fires[i] - run.fires[i - 1], period - allowance) << "tick " << i;

    // A loop at rest asks the display once per tick, in its wait (a poll before and after each tick
    // would cost the idle program three times as much); one that spins through the last fraction of
    // each wait asks it hundreds of times.
    const int calls = m_Display.NextEventCount() - callsBefore;
    EXPECT_LE(calls, kTicks + 3) << "the loop asked the display " << calls << " times in " << kTicks << " ticks";

    EXPECT_EQ(run.allocationsAtEnd - run.allocationsAtWarm, 0) << "ticks at rest allocated memory in the loop";
}

} // namespace
