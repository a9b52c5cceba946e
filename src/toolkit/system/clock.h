// The one clock of the toolkit: timers, the tick count and everything that measures time in the
// user-interface thread read it. Tests put a clock of their own in its place and move it forward,
// so what happens over time runs without waiting for it.
#pragma once

#include <chrono>

#include "toolkit/base/win_types.h"

namespace toolkit::system {

using ClockTime = std::chrono::steady_clock::time_point;
using Milliseconds = std::chrono::milliseconds;

// Now: the system's monotonic clock, or the test clock while one is set.
ClockTime Now();
// Milliseconds since the system started, 32 bits, wrapping (the platform's tick count).
DWORD TickCount();
// Whether a test clock is set: the message loop then never waits for time to pass.
bool ClockIsManual();

// Moves a test clock forward to `time` (nothing when it is not later, or no test clock is set).
void AdvanceTestClockTo(ClockTime time);

// While it lives, Now() stands still at the time it was made, and moves only with Advance.
class TestClock {
public:
    TestClock();
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void Advance(Milliseconds step) { AdvanceTestClockTo(Now() + step); }
};

} // namespace toolkit::system
