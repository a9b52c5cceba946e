// The display in use: the one a test installed, else the desktop's as ChooseDesktopDriver says,
// falling back to SDL's (X11) where our Wayland driver cannot connect.
#include "toolkit/platform/desktop_display.h"

#include <cstdlib>
#include <cstring>

#include "toolkit/platform/display.h"
#include "toolkit/platform/sdl_display.h"
#include "toolkit/platform/wayland_display.h"

namespace toolkit::platform {

namespace {

Display* g_Display = nullptr;

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

Display& DesktopDisplay()
{
    // Made once and kept to the end: windows may be destroyed during exit.
    static Display* display = []() -> Display* {
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (ChooseDesktopDriver(asked, std::getenv("WAYLAND_DISPLAY")) == DesktopDriver::Wayland) {
            Display* wayland = MakeWaylandDisplay().release();
            // Asked for by name, it stays (and says why it could not start); chosen for the
            // desktop, it gives way to X11 where no compositor answers.
            if (IsSet(asked) || wayland->Start())
                return wayland;
            delete wayland;
        }
        return &SdlDesktopDisplay();
    }();
    return *display;
}

} // namespace

DesktopDriver ChooseDesktopDriver(const char* videoDriver, const char* waylandDisplay)
{
    if (IsSet(videoDriver))
        return std::strcmp(videoDriver, "wayland") == 0 ? DesktopDriver::Wayland : DesktopDriver::Sdl;
    return IsSet(waylandDisplay) ? DesktopDriver::Wayland : DesktopDriver::Sdl;
}

Display& CurrentDisplay() { return g_Display ? *g_Display : DesktopDisplay(); }

void UseDisplay(Display* display) { g_Display = display; }

} // namespace toolkit::platform
