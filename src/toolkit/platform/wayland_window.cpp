// The SDL display's Wayland differences: the window surface's path, full screen, transients.
#include "toolkit/platform/wayland_window.h"

#include <cstring>

namespace toolkit::platform {

bool OnWayland()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

void ChooseWindowSurfacePath()
{
    // SDL reads this when the first window surface is made, so it is set after SDL chose its
    // driver. Without a renderer SDL's Wayland driver gives no window surface at all: nothing
    // could be shown.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, OnWayland() ? "1" : "0");
}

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
