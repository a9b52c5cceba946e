// Message boxes through SDL: zenity or SDL's own X11 box, where the display is a real one.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "toolkit/platform/message_box.h"

namespace toolkit::platform {

namespace {

// A message box needs a display: an initialised SDL video driver that is not the offscreen one.
bool CanShowMessageBox()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
}

} // namespace

bool ShowDesktopMessageBox(const std::string& title, const std::string& text)
{
    return CanShowMessageBox() &&
           SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) == 0;
}

} // namespace toolkit::platform
