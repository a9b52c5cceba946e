// The wait for SDL's next event, ended by a wake that does not pass through the display server.
// SDL's own wait on X11 is woken by a message the program sends itself through the X server: while
// the server does not answer (stopped, hung, or far behind on a loaded machine) that message never
// comes back, and a wake (an end signal's close, a posted message) would go unnoticed until the
// wait's time is up. Here the wait polls the server's connection together with an eventfd that
// Wake writes. Without a known connection (the offscreen driver, or before the first window) it is
// SDL's own wait.
#pragma once

#include <SDL.h>

namespace toolkit::platform {

class SdlEventWait {
public:
    SdlEventWait();
    ~SdlEventWait();
    SdlEventWait(const SdlEventWait&) = delete;
    SdlEventWait& operator=(const SdlEventWait&) = delete;

    // Watches the connection SDL draws `window` through, when that is an X11 one.
    void WatchServerOf(SDL_Window* window);
    // SDL lets its connection go (SDL_Quit): the next one is watched once a window has it.
    void ForgetServer();

    // SDL's next event within `timeoutMs` (at least 0), or false when the time is up or a wake
    // came first (the caller looks again for what the waker left).
    bool Wait(SDL_Event* e, int timeoutMs);

    // Ends a wait under way, or the next one; any thread may call it.
    void Wake();

private:
    int m_Wake = -1;   // an eventfd: readable after Wake
    int m_Server = -1; // the X server's connection, or -1
};

} // namespace toolkit::platform
