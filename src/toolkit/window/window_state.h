// What the window system's files share: the set of live windows, the queues, the window classes,
// the timers and the focus. Toolkit-internal.
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "toolkit/base/ascii_case.h"
#include "toolkit/platform/display.h"
#include "toolkit/system/clock.h"
#include "toolkit/window/window_record.h"

namespace toolkit::window {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    toolkit::system::ClockTime due;
    TIMERPROC proc;
};

// Class names compare without regard to ASCII case, as the platform's did.
struct WindowClassOrder {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return toolkit::FoldAsciiCase(x) < toolkit::FoldAsciiCase(y);
        });
    }
};

struct State {
    std::mutex mutex; // guards `windows` and `posted`: PostMessage may come from any thread
    std::set<HWND> windows;
    std::deque<MSG> posted;

    std::map<std::string, WNDPROC, WindowClassOrder> classes;
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 1;
    HWND focus = nullptr;
    std::deque<MSG> input; // translated input waiting to be taken
    int screenOverrideWidth = 0;
    int screenOverrideHeight = 0;
};

State& S();

// The display, started on first use (false when there is none).
toolkit::platform::Display& TheDisplay();
bool EnsureDisplay();
bool DisplayStarted();

bool IsLive(HWND hwnd);
// The window and all its ancestors are visible.
bool IsShown(HWND hwnd);
bool IsWithin(HWND hwnd, HWND ancestor);
// Every live top-level window.
std::vector<HWND> TopLevelWindows();
// The same into a vector the caller keeps, so that a loop's every turn need not allocate.
void CollectTopLevelWindows(std::vector<HWND>* into);
HWND TopLevelFromNative(toolkit::platform::NativeWindow native);

// Focus: the platform activates a top-level window when it is shown or clicked.
void SendFocusChange(HWND newFocus);
void Activate(HWND top);
void Deactivate(HWND top);

// Display events become messages: input is queued, focus and exposure are acted on at once.
void HandleDisplayEvent(const toolkit::platform::Event& event);

// Screen coordinates, as the platform's, have (0, 0) at the primary screen's top-left corner; the
// display's desktop may put that screen elsewhere (one monitor beside another). A top-level
// window's rectangle as the display places it.
CRect OnDesktop(const CRect& screenRect);

// Painting: the next window with an invalid region; showing the back surfaces.
HWND AnyWindowToPaint();
void PresentWindow(HWND top);

// Timers: the one due first; taking a due timer's message.
Timer* EarliestTimer();
void ForgetTimersOf(HWND hwnd);

} // namespace toolkit::window
