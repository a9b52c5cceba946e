// What tests may use to drive the real display with a game controller and a touch screen that
// exist only inside the program: SDL's virtual joysticks (seen by SDL's game controller API as any
// plugged-in controller) and finger events put into SDL's queue as a touch screen's driver would.
// The SDL display must be started (a window made) first.
#pragma once

#include <cstdint>

#include "toolkit/base/geometry.h"
#include "toolkit/platform/display.h"

namespace toolkit::platform {

class VirtualPad {
public:
    // Plugs in a controller with SDL's standard layout (every button, both sticks); IsPlugged
    // tells whether SDL made it.
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool IsPlugged() const { return m_Joystick != nullptr; }
    // The controller's id in the display's events.
    int Id() const { return m_Instance; }
    void Press(PadButton button) { SetButton(button, true); }
    void Release(PadButton button) { SetButton(button, false); }
    // The left stick's up-down position (-32768 up to 32767 down).
    void SetStickY(int y);
    void Unplug();

private:
    void SetButton(PadButton button, bool down);

    void* m_Joystick = nullptr;
    int m_Instance = -1;
};

// A finger put down, moved or lifted at a point of a window, at `timeMs` on SDL's clock.
void PushFinger(NativeWindow window, EventKind kind, CPoint point, std::uint32_t timeMs, std::int64_t finger = 1);

} // namespace toolkit::platform
