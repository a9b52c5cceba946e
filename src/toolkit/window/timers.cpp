// Window and thread timers: each fires at most once per period when the loop finds nothing else
// to do, never before it is due on the toolkit's clock.
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_state.h"

namespace toolkit::window {

Timer* EarliestTimer()
{
    Timer* best = nullptr;
    for (Timer& t : S().timers)
        if (!best || t.due < best->due)
            best = &t;
    return best;
}

void ForgetTimersOf(HWND hwnd)
{
    auto& timers = S().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

} // namespace toolkit::window

using namespace toolkit::window;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    State& s = S();
    if (hwnd && !IsLive(hwnd))
        return 0;
    if (!hwnd)
        id = s.nextThreadTimerId++;
    elapse = std::max(elapse, 10u); // the platform's shortest period
    const auto due = toolkit::system::Now() + std::chrono::milliseconds(elapse);
    for (Timer& t : s.timers)
        if (t.hwnd == hwnd && t.id == id) {
            t = Timer{hwnd, id, elapse, due, proc};
            return hwnd ? 1 : id;
        }
    s.timers.push_back(Timer{hwnd, id, elapse, due, proc});
    return hwnd ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& timers = S().timers;
    const auto it =
        std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end())
        return FALSE;
    timers.erase(it);
    return TRUE;
}
