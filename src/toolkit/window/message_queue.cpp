// Messages: sent ones dispatched at once, posted ones queued from any thread, and the loop that
// takes them in the platform's order (posted, input, paint, timer) and waits, without spinning,
// for the display's next event or the next timer.
#include <utility>

#include "toolkit/window/window_api.h"
#include "toolkit/window/window_dcs.h"
#include "toolkit/window/window_state.h"
#include "toolkit/window/window_driving.h"

namespace toolkit::window {

namespace {

using toolkit::system::ClockIsManual;
using toolkit::system::Now;

Timer* DueTimer()
{
    Timer* t = EarliestTimer();
    return t && t->due <= Now() ? t : nullptr;
}

bool HasPosted()
{
    std::lock_guard lock(S().mutex);
    return !S().posted.empty();
}

// True right after a wait for the display ended at its timeout with nothing: asking the display again
// at once would only repeat that answer (UI thread only).
bool g_DisplayJustIdle = false;

// Takes the next message without waiting, in the platform's order: posted, input, paint, timer.
// `waitFollows`: the caller waits for the display when nothing is taken, and that wait takes the
// display's pending events first; the display is then asked only where its input must come before a
// paint or a timer, so a loop at rest asks it once per tick, in its wait.
bool TakeMessage(MSG* msg, bool remove, bool waitFollows = false)
{
    State& s = S();
    const bool justIdle = std::exchange(g_DisplayJustIdle, false);
    {
        std::unique_lock lock(s.mutex);
        while (!s.posted.empty()) {
            MSG m = s.posted.front();
            if (m.message != WM_QUIT && m.hwnd && s.windows.count(m.hwnd) == 0) {
                s.posted.pop_front(); // its window has gone
                continue;
            }
            *msg = m;
            if (remove)
                s.posted.pop_front();
            return true;
        }
    }
    // The paint and the timer waiting now; looked for again only where display events were handled
    // (an event can make a window need painting).
    HWND toPaint = nullptr;
    Timer* due = nullptr;
    bool looked = false;
    if (waitFollows) {
        toPaint = AnyWindowToPaint();
        due = DueTimer();
        looked = true;
    }
    const bool askDisplay = !waitFollows || ((toPaint || due) && !justIdle);
    if (askDisplay && DisplayStarted()) {
        toolkit::platform::Event e;
        while (s.input.empty() && TheDisplay().NextEvent(&e, 0)) {
            HandleDisplayEvent(e);
            looked = false;
        }
        // Handling an event may have posted messages (a close): they come first.
        if (HasPosted())
            return false;
    }
    while (!s.input.empty()) {
        MSG m = s.input.front();
        if (!IsLive(m.hwnd)) {
            s.input.pop_front();
            continue;
        }
        *msg = m;
        if (remove)
            s.input.pop_front();
        return true;
    }
    if (!looked) {
        toPaint = AnyWindowToPaint();
        due = DueTimer();
    }
    if (toPaint) {
        *msg = MSG{toPaint, WM_PAINT, 0, 0, GetTickCount(), POINT{0, 0}};
        return true;
    }
    if (Timer* t = due) {
        *msg = MSG{t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc), GetTickCount(), POINT{0, 0}};
        if (remove)
            t->due = Now() + std::chrono::milliseconds(t->elapse);
        return true;
    }
    return false;
}

// Milliseconds until `due`, rounded up (at least 0, at most `limit`): a wait that ends before
// `due` would leave a fraction of a millisecond that the loop could only spend polling.
int MillisecondsUntil(toolkit::system::ClockTime due, long long limit)
{
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(due - Now()).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, limit));
}

// Waits for the display's next event, at most `timeout` ms (-1: no limit), and acts on it.
void WaitForEvent(int timeout)
{
    toolkit::platform::Event e;
    if (TheDisplay().NextEvent(&e, timeout))
        HandleDisplayEvent(e);
    else
        g_DisplayJustIdle = timeout > 0;
}

// Sleeps until a display event or the next timer; posted messages wake it through the display.
// With a test clock, time does not pass by waiting: the clock moves to the next timer instead.
void WaitForWork()
{
    if (HasPosted())
        return;
    int timeout = -1;
    if (Timer* t = EarliestTimer()) {
        if (ClockIsManual()) {
            toolkit::system::AdvanceTestClockTo(t->due);
            return;
        }
        timeout = MillisecondsUntil(t->due, 1000 * 60);
        if (timeout == 0)
            return;
    }
    WaitForEvent(timeout);
}

} // namespace

void PumpPendingMessages()
{
    MSG msg;
    for (;;) {
        if (!TakeMessage(&msg, true)) {
            if (HasPosted())
                continue; // a display event posted something (a close): take it too
            return;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // leave it for the loop that owns it
            return;
        }
        DispatchMessage(&msg);
    }
}

void PumpMessagesFor(unsigned milliseconds)
{
    const auto end = Now() + std::chrono::milliseconds(milliseconds);
    while (Now() < end) {
        PumpPendingMessages();
        if (HasPosted()) // a WM_QUIT left for the owner
            return;
        if (ClockIsManual()) {
            // Every timer due within the time runs at its own time; then the time is over.
            Timer* t = EarliestTimer();
            toolkit::system::AdvanceTestClockTo(t && t->due < end ? t->due : end);
            continue;
        }
        int timeout = MillisecondsUntil(end, 1000 * 60);
        if (Timer* t = EarliestTimer())
            timeout = MillisecondsUntil(t->due, timeout);
        WaitForEvent(timeout);
    }
    if (ClockIsManual())
        PumpPendingMessages();
}

} // namespace toolkit::window

using namespace toolkit::window;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLive(hwnd))
        return 0;
    return CallWindowProc(hwnd->proc, hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (hwnd && s.windows.count(hwnd) == 0)
            return FALSE;
        s.posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
    }
    TheDisplay().Wake();
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    {
        std::lock_guard lock(S().mutex);
        S().posted.push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, GetTickCount(), POINT{0, 0}});
    }
    TheDisplay().Wake();
}

// One thread runs every window here: the window and range filters are not needed and not applied.
BOOL GetMessage(MSG* msg, [[maybe_unused]] HWND hwnd, [[maybe_unused]] UINT filterMin, [[maybe_unused]] UINT filterMax)
{
    for (;;) {
        if (TakeMessage(msg, true, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        WaitForWork();
    }
}

BOOL PeekMessage(MSG* msg, [[maybe_unused]] HWND hwnd, [[maybe_unused]] UINT filterMin, [[maybe_unused]] UINT filterMax,
                 UINT removeFlags)
{
    return TakeMessage(msg, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    LRESULT result = 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    } else if (msg->hwnd) {
        result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    }
    PresentAll();
    return result;
}
