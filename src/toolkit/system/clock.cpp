// The toolkit's clock: the monotonic clock, or a test clock that moves when told.
#include "toolkit/system/clock.h"

#include <atomic>

namespace toolkit::system {

namespace {

// Raised while a TestClock lives; Now then reads g_ManualNow instead of the system clock.
std::atomic<bool> g_Manual{false};
// Held as a count of steady_clock ticks since its epoch, so Now rebuilds a time_point from it with
// no unit conversion.
std::atomic<ClockTime::rep> g_ManualNow{0};

} // namespace

ClockTime Now()
{
    if (g_Manual.load(std::memory_order_acquire))
        return ClockTime(ClockTime::duration(g_ManualNow.load(std::memory_order_acquire)));
    return std::chrono::steady_clock::now();
}

DWORD TickCount()
{
    const auto ms = std::chrono::duration_cast<Milliseconds>(Now().time_since_epoch()).count();
    // Going through unsigned long long keeps only the low 32 bits, so the count wraps about every
    // 49.7 days: 4294967296 ms reads as 0.
    return static_cast<DWORD>(static_cast<unsigned long long>(ms));
}

bool ClockIsManual() { return g_Manual.load(std::memory_order_acquire); }

TestClock::TestClock()
{
    // Starting from the real time keeps times read before and after the switch in order; the time
    // is stored before the flag so Now never pairs the raised flag with an older value.
    g_ManualNow.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_release);
    g_Manual.store(true, std::memory_order_release);
}

TestClock::~TestClock() { g_Manual.store(false, std::memory_order_release); }

void AdvanceTestClockTo(ClockTime time)
{
    if (!g_Manual.load(std::memory_order_acquire))
        return;
    ClockTime::rep current = g_ManualNow.load(std::memory_order_acquire);
    const ClockTime::rep wanted = time.time_since_epoch().count();
    // Moves only forward: with current 500 and wanted 300 nothing is stored; when a failed
    // exchange reloads a later current, the loop stops.
    while (wanted > current && !g_ManualNow.compare_exchange_weak(current, wanted, std::memory_order_acq_rel)) {}
}

} // namespace toolkit::system
