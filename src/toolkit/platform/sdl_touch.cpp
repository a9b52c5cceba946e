// Fingers on a window as the display's touch events.
#include "toolkit/platform/sdl_touch.h"

#include <algorithm>
#include <cmath>

namespace toolkit::platform {

void PrepareTouch() { SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); }

bool TranslateTouchEvent(const SDL_Event& e, Event* out)
{
    if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERMOTION && e.type != SDL_FINGERUP)
        return false;
    out->kind = EventKind::None;
    // A touchpad moves the pointer; only a screen's touches have a place on it. A device SDL does
    // not know (events made by a program) counts as a screen.
    const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(e.tfinger.touchId);
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE ||
        type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
        return true;
    SDL_Window* window = e.tfinger.windowID ? SDL_GetWindowFromID(e.tfinger.windowID) : SDL_GetKeyboardFocus();
    if (!window)
        return true;
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height); // device pixels, as the display counts
    if (width <= 0 || height <= 0)
        return true;
    // SDL gives the place as a fraction of the window's size.
    out->kind = e.type == SDL_FINGERDOWN ? EventKind::TouchDown
                : e.type == SDL_FINGERUP ? EventKind::TouchUp
                                         : EventKind::TouchMove;
    out->window = SDL_GetWindowID(window);
    out->x = std::clamp(static_cast<int>(std::floor(e.tfinger.x * static_cast<float>(width))), 0, width - 1);
    out->y = std::clamp(static_cast<int>(std::floor(e.tfinger.y * static_cast<float>(height))), 0, height - 1);
    out->finger = e.tfinger.fingerId;
    out->timeMs = e.tfinger.timestamp;
    return true;
}

bool IsMouseFromTouch(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_MOUSEMOTION: return e.motion.which == SDL_TOUCH_MOUSEID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.which == SDL_TOUCH_MOUSEID;
    default: return false;
    }
}

} // namespace toolkit::platform
