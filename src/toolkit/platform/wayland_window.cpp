// The SDL display's Wayland differences: the driver order, device pixels, full screen, transients.
#include "toolkit/platform/wayland_window.h"

#include <cstring>

namespace toolkit::platform {

bool OnWayland()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

const char* DesktopDrivers()
{
    // SDL's drivers serve where our own Wayland driver does not (desktop_display.h): X11 first,
    // since SDL 2.26 loads EGL (Mesa's driver) for every window it makes on Wayland.
    return "x11,wayland";
}

void ChooseWindowSurfacePath()
{
    // Read when a window surface is made; a software renderer (OpenGL through Mesa) would cost
    // about 100 MB more for the same pixels. On Wayland SDL's window surface is never asked for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

int PrimaryScreenScale()
{
    if (!OnWayland())
        return 1;
    // SDL tells the output's logical size as the display's bounds and lists its device pixels as
    // its largest mode.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        return 1;
    int widest = 0;
    int height = 0;
    for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > widest) {
            widest = mode.w;
            height = mode.h;
        }
    }
    // A fractional scale has no exact square of device pixels: the compositor scales then.
    const bool whole = widest % bounds.w == 0 && height % bounds.h == 0 && widest / bounds.w == height / bounds.h;
    return whole && widest > bounds.w ? widest / bounds.w : 1;
}

int WindowPixelScale(SDL_Window* window)
{
    if (!window || !OnWayland())
        return 1;
    int width = 0, height = 0, pixels = 0, rows = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowSizeInPixels(window, &pixels, &rows);
    return width > 0 && pixels >= width ? pixels / width : 1;
}

Uint32 WaylandDeviceFlags() { return OnWayland() ? SDL_WINDOW_ALLOW_HIGHDPI : 0; }

Uint32 WaylandWindowFlags(const CRect& rect, const CRect& screen, bool framed)
{
    if (!OnWayland() || framed || screen.IsRectEmpty())
        return 0;
    const bool coversScreen = rect.left <= screen.left && rect.top <= screen.top && rect.right >= screen.right &&
                              rect.bottom >= screen.bottom;
    return coversScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
}

void KeepShownWindowSize(SDL_Window* window)
{
    if (!OnWayland() || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0)
        return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_SetWindowMinimumSize(window, width, height);
    SDL_SetWindowMaximumSize(window, width, height);
}

bool MakeTransient(SDL_Window* child, SDL_Window* parent)
{
    return child != nullptr && parent != nullptr && child != parent && SDL_SetWindowModalFor(child, parent) == 0;
}

} // namespace toolkit::platform
