// The wait for SDL's next event, ended by a wake that does not pass through the display server.
// SDL's own wait on X11 is woken by a message the program sends itself through the X server: while
// the server does not answer (stopped, hung, or far behind on a loaded machine) that message never
// comes back, and a wake (an end signal's close, a posted message) would go unnoticed until the
// wait's time is up. Here the wait polls the server's connection together with an eventfd that
// Wake writes. A wake returns without asking SDL for events: SDL's X11 event handling may itself
// wait for the server's answer (a focus change updates the grabs and syncs), and what woke the wait
// (a close posted by an end signal) must come first. Without a known connection (the offscreen
// driver, or before the first window) it is SDL's own wait.
#pragma once

#include <SDL.h>

namespace toolkit::platform {

enum class Waited {
    Event,   // an SDL event came
    Woken,   // Wake was called (SDL was not asked for events since)
    Nothing, // the time is up, or what the server sent made no SDL event
};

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

    // SDL's next event within `timeoutMs` (at least 0) in *e, or why the wait ended without one.
    Waited Wait(SDL_Event* e, int timeoutMs);

    // Ends a wait under way, or the next one; any thread may call it.
    void Wake();

private:
    int m_Wake = -1;   // an eventfd: readable after Wake
    int m_Server = -1; // the X server's connection, or -1
};

} // namespace toolkit::platform
