// The key repeat of an X display, from its keyboard extension. Xlib is included here only.
#include "toolkit/platform/x11_key_repeat.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace toolkit::platform {

std::optional<KeyRepeatPace> X11KeyRepeat()
{
    ::Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    unsigned int delay = 0, interval = 0;
    const bool got = XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval) != 0;
    XKeyboardState keyboard{};
    XGetKeyboardControl(display, &keyboard);
    XCloseDisplay(display);
    if (!got || keyboard.global_auto_repeat == AutoRepeatModeOff || delay == 0 || interval == 0)
        return std::nullopt;
    return KeyRepeatPace{static_cast<int>(delay), static_cast<int>(interval)};
}

} // namespace toolkit::platform
