// Helpers of the in-process tests that run the whole main window: a pretended screen size, a folder
// (and registry) to run in, pumping until something has happened, and input pushed as SDL events.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "toolkit/window/window_testing.h"
#include "toolkit/window/window_api.h"

namespace menu_driver {

using Clock = std::chrono::steady_clock;

struct ScreenSize {
    ScreenSize(int w, int h) { toolkit::window::SetScreenSizeOverride(w, h); }
    ~ScreenSize() { toolkit::window::SetScreenSizeOverride(0, 0); }
};

// Runs the program's code from inside a folder (the content folder is found from there) with a
// registry of its own (by default in that folder), and puts both back afterwards.
class InFolder {
public:
    explicit InFolder(const std::string& folder, std::string registry = "") : m_Old(std::filesystem::current_path())
    {
        const char* old = std::getenv("VESTIBULE_REGISTRY");
        if (old)
            m_OldRegistry = old;
        m_HadRegistry = old != nullptr;
        std::filesystem::current_path(folder);
        if (registry.empty())
            registry = folder + "/registry.sqlite";
        setenv("VESTIBULE_REGISTRY", registry.c_str(), 1);
    }
    ~InFolder()
    {
        std::filesystem::current_path(m_Old);
        if (m_HadRegistry)
            setenv("VESTIBULE_REGISTRY", m_OldRegistry.c_str(), 1);
        else
            unsetenv("VESTIBULE_REGISTRY");
    }

private:
    std::filesystem::path m_Old;
    std::string m_OldRegistry;
    bool m_HadRegistry = false;
};

template <typename Done>
inline bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
{
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        toolkit::window::PumpMessagesFor(5);
    }
    return true;
}

inline void PushClick(HWND hwnd, int x, int y)
{
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = toolkit::window::NativeWindowOf(hwnd);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

inline void PushKey(HWND hwnd, SDL_Keycode key, SDL_Scancode scancode)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = toolkit::window::NativeWindowOf(hwnd);
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

} // namespace menu_driver
