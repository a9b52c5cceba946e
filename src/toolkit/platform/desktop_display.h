// Which display driver the program takes: our own Wayland driver on a Wayland desktop (also when
// an X server answers beside it: XWayland's windows would be scaled on a HiDPI output, and cost
// more), else SDL's (X11, or its offscreen driver for tests). SDL_VIDEODRIVER decides when set:
// "wayland" is our driver, any other name SDL's.
#pragma once

namespace toolkit::platform {

enum class DesktopDriver { Sdl, Wayland };

// From the environment's SDL_VIDEODRIVER and WAYLAND_DISPLAY (null when unset).
DesktopDriver ChooseDesktopDriver(const char* videoDriver, const char* waylandDisplay);

} // namespace toolkit::platform
