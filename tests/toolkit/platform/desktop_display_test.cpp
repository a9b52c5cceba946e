// Which display driver the program takes from its environment: SDL_VIDEODRIVER decides when set
// ("wayland" is our own driver, any other name SDL's); else a Wayland desktop (WAYLAND_DISPLAY)
// gets our Wayland driver, also beside an X server, and everything else SDL's.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/platform/desktop_display.h"

namespace {

using toolkit::platform::ChooseDesktopDriver;
using toolkit::platform::DesktopDriver;

TEST(DesktopDisplay, TheEnvironmentChoosesTheDriver)
{
    struct Case {
        const char* videoDriver;
        const char* waylandDisplay;
        DesktopDriver expected;
    };
    const std::vector<Case> cases = {
        {nullptr, "wayland-1", DesktopDriver::Wayland},
        {"", "wayland-1", DesktopDriver::Wayland}, // set but empty: as if unset
        {nullptr, nullptr, DesktopDriver::Sdl},    // X11 (DISPLAY) or nothing: SDL says which
        {nullptr, "", DesktopDriver::Sdl},
        {"wayland", nullptr, DesktopDriver::Wayland},
        {"wayland", "wayland-1", DesktopDriver::Wayland},
        {"x11", "wayland-1", DesktopDriver::Sdl},
        {"offscreen", "wayland-1", DesktopDriver::Sdl},
        {"dummy", nullptr, DesktopDriver::Sdl},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDesktopDriver(c.videoDriver, c.waylandDisplay), c.expected)
            << "SDL_VIDEODRIVER=" << (c.videoDriver ? c.videoDriver : "(unset)")
            << " WAYLAND_DISPLAY=" << (c.waylandDisplay ? c.waylandDisplay : "(unset)");
}

} // namespace
