// Game controllers as the keys and the click the window procedures already handle. One table gives
// each button its key. A held direction (or page) repeats at the desktop's key-repeat pace while
// it is the last button pressed, like a held key. The left stick counts as pushed up or down only past a dead
// zone, and as let go only well inside it again, so a stick resting off centre never moves
// anything. A, B and Start also release the left button at no place of any window: a screen that
// waits for any click (an intro picture) ends on it, and it hits nothing elsewhere. A controller
// never moves the pointer and never sends a mouse move, so nothing lights up under it. Presses go
// to the keyboard focus, and nowhere while another program has it.
#include "toolkit/window/controller_input.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "toolkit/base/virtual_keys.h"
#include "toolkit/window/made_input.h"
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_state.h"

namespace toolkit::window {

namespace {

using toolkit::platform::Event;
using toolkit::platform::EventKind;
using toolkit::platform::PadButton;

// What can be held on a controller: its buttons, and the left stick pushed up or down.
enum class Control { None, A, B, Back, Start, DpadUp, DpadDown, LeftShoulder, RightShoulder, StickUp, StickDown };

struct Mapping {
    Control control;
    UINT key;
    bool repeats;        // held, it repeats like a held key
    bool releasesButton; // also a left-button release at no place
};

// The controller's keys (README.md and the manual page show the same table).
constexpr Mapping kMappings[] = {
    {Control::DpadUp, VK_UP, true, false},          {Control::DpadDown, VK_DOWN, true, false},
    {Control::StickUp, VK_UP, true, false},         {Control::StickDown, VK_DOWN, true, false},
    {Control::LeftShoulder, VK_PRIOR, true, false}, {Control::RightShoulder, VK_NEXT, true, false},
    {Control::A, VK_RETURN, false, true},           {Control::Start, VK_RETURN, false, true},
    {Control::B, VK_ESCAPE, false, true},           {Control::Back, VK_ESCAPE, false, false},
};

// The stick counts as pushed past half way, and as let go again below a third of the way: a
// stick that rests off centre, or trembles around one threshold, moves nothing.
constexpr int kStickPushed = 16384;
constexpr int kStickLetGo = 10923;

const Mapping* MappingOf(Control control)
{
    for (const Mapping& m : kMappings)
        if (m.control == control)
            return &m;
    return nullptr;
}

Control ControlOf(PadButton button)
{
    switch (button) {
    case PadButton::A: return Control::A;
    case PadButton::B: return Control::B;
    case PadButton::Back: return Control::Back;
    case PadButton::Start: return Control::Start;
    case PadButton::DpadUp: return Control::DpadUp;
    case PadButton::DpadDown: return Control::DpadDown;
    case PadButton::LeftShoulder: return Control::LeftShoulder;
    case PadButton::RightShoulder: return Control::RightShoulder;
    case PadButton::None: break;
    }
    return Control::None;
}

struct Held {
    int controller;
    Control control;
    bool operator==(const Held&) const = default;
};

// What is held now, on every controller; the stick's direction per controller.
std::vector<Held> g_Held;
std::map<int, Control> g_Stick;

// The one control that repeats: the last repeating one pressed, while it is held.
struct Repeat {
    Held held;
    UINT key;
    bool pastDelay;
    UINT_PTR timer;
};
std::optional<Repeat> g_Repeat;

void RepeatTick(HWND, UINT, std::uintptr_t, DWORD);

void ArmRepeatTimer(int milliseconds)
{
    if (g_Repeat->timer)
        KillTimer(nullptr, g_Repeat->timer);
    g_Repeat->timer = SetTimer(nullptr, 0, static_cast<UINT>(std::max(milliseconds, 1)), RepeatTick);
}

void StopRepeat()
{
    if (g_Repeat && g_Repeat->timer)
        KillTimer(nullptr, g_Repeat->timer);
    g_Repeat.reset();
}

void RepeatTick(HWND, UINT, std::uintptr_t, DWORD)
{
    HWND target = KeyTarget();
    if (!g_Repeat || !target) {
        StopRepeat();
        return;
    }
    QueueKeyMessage(target, g_Repeat->key, true, true);
    if (!g_Repeat->pastDelay) {
        g_Repeat->pastDelay = true;
        ArmRepeatTimer(TheDisplay().KeyRepeat().intervalMs);
    }
}

void Press(int controller, Control control)
{
    const Mapping* mapping = MappingOf(control);
    const Held held{controller, control};
    if (!mapping || std::find(g_Held.begin(), g_Held.end(), held) != g_Held.end())
        return;
    HWND target = KeyTarget();
    if (!target)
        return; // another program has the keyboard: the press is not this program's
    g_Held.push_back(held);
    QueueKeyMessage(target, mapping->key, true, false);
    if (mapping->releasesButton)
        QueueMouseMessage(TopLevelOf(target), WM_LBUTTONUP, 0, kNoPlace);
    // As on a keyboard, a new press ends the repeat of what was held before.
    StopRepeat();
    if (mapping->repeats) {
        g_Repeat = Repeat{held, mapping->key, false, 0};
        ArmRepeatTimer(TheDisplay().KeyRepeat().delayMs);
    }
}

void Release(int controller, Control control)
{
    const Held held{controller, control};
    const auto it = std::find(g_Held.begin(), g_Held.end(), held);
    if (it == g_Held.end())
        return;
    g_Held.erase(it);
    if (g_Repeat && g_Repeat->held == held)
        StopRepeat();
    if (HWND target = KeyTarget())
        QueueKeyMessage(target, MappingOf(control)->key, false, false);
}

// The stick's direction after a move to `y`, from the one it had.
Control StickDirection(Control was, int y)
{
    if (y >= kStickPushed)
        return Control::StickDown;
    if (y <= -kStickPushed)
        return Control::StickUp;
    if (was == Control::StickDown && y >= kStickLetGo)
        return was;
    if (was == Control::StickUp && y <= -kStickLetGo)
        return was;
    return Control::None;
}

void MoveStick(int controller, int y)
{
    const auto it = g_Stick.find(controller);
    const Control was = it == g_Stick.end() ? Control::None : it->second;
    const Control now = StickDirection(was, y);
    if (now == was)
        return;
    g_Stick[controller] = now;
    if (was != Control::None)
        Release(controller, was);
    if (now != Control::None)
        Press(controller, now);
}

void Unplug(int controller)
{
    std::vector<Held> left;
    for (const Held& h : g_Held)
        if (h.controller == controller)
            left.push_back(h);
    for (const Held& h : left)
        Release(h.controller, h.control);
    g_Stick.erase(controller);
}

} // namespace

void HandleControllerEvent(const Event& e)
{
    switch (e.kind) {
    case EventKind::PadDown: Press(e.controller, ControlOf(e.padButton)); return;
    case EventKind::PadUp: Release(e.controller, ControlOf(e.padButton)); return;
    case EventKind::PadStick: MoveStick(e.controller, e.stickY); return;
    case EventKind::PadRemoved: Unplug(e.controller); return;
    default: return;
    }
}

void StopControllerRepeat() { StopRepeat(); }

} // namespace toolkit::window
