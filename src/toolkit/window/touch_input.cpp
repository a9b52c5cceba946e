// Touch screens as clicks and keys. One finger at a time makes a gesture; other fingers are left
// alone until it is lifted. A finger lifted near where it came down is a tap: a left click there,
// then a mouse move to no place, so that no button it pressed stays lit. A finger that moves
// mainly up or down from inside a window's scroll area is a swipe: each line height it covers is
// one Up or Down key press, and a quick lift (a flick) adds the lines an eased glide from the
// finger's last speed would cover: every 20 ms a quarter of what is left, which starting at speed
// v goes v x 80 ms in all. Whatever else a finger does is no click; every lift that is not a tap
// is still a left-button release at no place, so a screen that waits for any click ends on any
// touch.
#include "toolkit/window/touch_input.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <optional>
#include <vector>

#include "toolkit/base/virtual_keys.h"
#include "toolkit/platform/display.h"
#include "toolkit/window/made_input.h"
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_state.h"

namespace toolkit::window {

namespace {

using toolkit::platform::Event;
using toolkit::platform::EventKind;

// A finger that strays farther than this (pixels, either way) is no tap; a swipe starts once it
// has moved this far, more up or down than sideways.
constexpr int kTapSlop = 10;
// A flick's speed is the finger's over its last 100 ms; at least half a pixel per millisecond
// makes a lift a flick.
constexpr std::uint32_t kSpeedSpanMs = 100;
constexpr double kFlickSpeed = 0.5;
// How far the eased glide carries per unit of speed (see above): 80 ms.
constexpr double kGlideMs = 80.0;

struct ScrollArea {
    HWND hwnd;
    CRect area;
    int lineHeight;
};
std::vector<ScrollArea> g_Areas;

struct Sample {
    std::uint32_t timeMs;
    int y;
};

struct Gesture {
    std::int64_t finger = 0;
    HWND top = nullptr;
    CPoint start;
    CPoint last;
    bool strayed = false;            // no longer a tap
    std::optional<ScrollArea> swipe; // set once it is a swipe
    int linesSent = 0;               // Down presses minus Up presses made so far
    std::deque<Sample> recent;       // the finger's heights over the last moments
};
std::optional<Gesture> g_Gesture;

const ScrollArea* AreaAt(HWND top, CPoint p)
{
    for (const ScrollArea& a : g_Areas)
        if (a.hwnd == top && a.area.PtInRect(p))
            return &a;
    return nullptr;
}

// Presses Down (positive) or Up (negative) until `lines` have been sent in all.
void SendLines(Gesture& g, int lines)
{
    HWND target = KeyTarget();
    if (!target || !IsWithin(target, g.top))
        target = g.top;
    while (g.linesSent != lines) {
        const bool down = lines > g.linesSent;
        const UINT key = down ? VK_DOWN : VK_UP;
        QueueKeyMessage(target, key, true, false);
        QueueKeyMessage(target, key, false, false);
        g.linesSent += down ? 1 : -1;
    }
}

void Remember(Gesture& g, const Event& e)
{
    g.recent.push_back(Sample{e.timeMs, e.y});
    // Keep one sample older than the span, so that the span can be measured from it.
    while (g.recent.size() > 2 && e.timeMs - g.recent[1].timeMs > kSpeedSpanMs)
        g.recent.pop_front();
}

// The finger's speed upwards (pixels per millisecond) over its last moments; 0 when unknown.
double UpwardSpeed(const Gesture& g)
{
    if (g.recent.size() < 2)
        return 0.0;
    const Sample& last = g.recent.back();
    // The oldest sample within the span.
    const Sample* from = &g.recent.front();
    for (const Sample& s : g.recent)
        if (last.timeMs - s.timeMs <= kSpeedSpanMs) {
            from = &s;
            break;
        }
    const std::uint32_t span = last.timeMs - from->timeMs;
    if (span == 0)
        return 0.0;
    return static_cast<double>(from->y - last.y) / static_cast<double>(span);
}

void Down(const Event& e, HWND top)
{
    Activate(top);
    g_Gesture.emplace();
    g_Gesture->finger = e.finger;
    g_Gesture->top = top;
    g_Gesture->start = g_Gesture->last = CPoint(e.x, e.y);
    Remember(*g_Gesture, e);
}

void Move(Gesture& g, const Event& e)
{
    g.last = CPoint(e.x, e.y);
    Remember(g, e);
    const int dx = g.last.x - g.start.x;
    const int dy = g.last.y - g.start.y;
    if (std::abs(dx) > kTapSlop || std::abs(dy) > kTapSlop)
        g.strayed = true;
    if (!g.swipe && std::abs(dy) >= kTapSlop && std::abs(dy) > std::abs(dx))
        if (const ScrollArea* area = AreaAt(g.top, g.start))
            g.swipe = *area;
    if (g.swipe)
        SendLines(g, (g.start.y - g.last.y) / g.swipe->lineHeight);
}

void Lift(Gesture& g)
{
    if (g.swipe) {
        const double speed = UpwardSpeed(g);
        if (std::abs(speed) >= kFlickSpeed) {
            const double travel = static_cast<double>(g.start.y - g.last.y) + speed * kGlideMs;
            int lines = static_cast<int>(std::lround(travel / g.swipe->lineHeight));
            // A flick only ever goes on the way the finger went.
            lines = speed > 0 ? std::max(lines, g.linesSent) : std::min(lines, g.linesSent);
            SendLines(g, lines);
        }
    }
    if (g.swipe || g.strayed) {
        QueueMouseMessage(g.top, WM_LBUTTONUP, 0, kNoPlace);
        return;
    }
    CPoint p = g.start;
    HWND target = WindowUnder(g.top, p);
    QueueMouseMessage(target, WM_LBUTTONDOWN, MK_LBUTTON, p);
    QueueMouseMessage(target, WM_LBUTTONUP, 0, p);
    QueueMouseMessage(g.top, WM_MOUSEMOVE, 0, kNoPlace);
}

} // namespace

void HandleTouchEvent(const Event& e)
{
    HWND top = TopLevelFromNative(e.window);
    switch (e.kind) {
    case EventKind::TouchDown:
        if (top && (!g_Gesture || g_Gesture->finger == e.finger || !IsLive(g_Gesture->top)))
            Down(e, top);
        return;
    case EventKind::TouchMove:
        if (g_Gesture && g_Gesture->finger == e.finger && IsLive(g_Gesture->top))
            Move(*g_Gesture, e);
        return;
    case EventKind::TouchUp:
        if (g_Gesture && g_Gesture->finger == e.finger) {
            Gesture g = *g_Gesture;
            g_Gesture.reset();
            if (IsLive(g.top)) {
                Move(g, e);
                Lift(g);
            }
        }
        return;
    default: return;
    }
}

void ForgetTouchScrollArea(HWND hwnd)
{
    std::erase_if(g_Areas, [hwnd](const ScrollArea& a) { return a.hwnd == hwnd; });
    if (g_Gesture && g_Gesture->top == hwnd)
        g_Gesture.reset();
}

} // namespace toolkit::window

using namespace toolkit::window;

void SetTouchScrollArea(HWND hwnd, const RECT& area, int lineHeight)
{
    std::erase_if(g_Areas, [hwnd](const ScrollArea& a) { return a.hwnd == hwnd; });
    const CRect rect(area);
    if (IsLive(hwnd) && !rect.IsRectEmpty() && lineHeight >= 1)
        g_Areas.push_back(ScrollArea{hwnd, rect, lineHeight});
}
