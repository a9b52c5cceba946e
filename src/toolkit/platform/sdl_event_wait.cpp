// The wait for SDL's next event on the X server's connection and an eventfd of our own (see the
// header for why SDL's own wait is not enough on X11).
#include "toolkit/platform/sdl_event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace toolkit::platform {

namespace {

// Pumps SDL (which reads everything the server sent, Xlib's own queue included) and takes the
// first event, as SDL's own wait does before and after it sleeps.
bool TakeNext(SDL_Event* e)
{
    SDL_PumpEvents();
    return SDL_PeepEvents(e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

} // namespace

SdlEventWait::SdlEventWait()
    : m_Wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{}

SdlEventWait::~SdlEventWait()
{
    if (m_Wake >= 0)
        close(m_Wake);
}

void SdlEventWait::WatchServerOf(SDL_Window* window)
{
    if (m_Server >= 0 || !window)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
        m_Server = ConnectionNumber(info.info.x11.display);
}

void SdlEventWait::ForgetServer() { m_Server = -1; }

Waited SdlEventWait::Wait(SDL_Event* e, int timeoutMs)
{
    if (m_Server < 0 || m_Wake < 0)
        return SDL_WaitEventTimeout(e, timeoutMs) != 0 ? Waited::Event : Waited::Nothing;
    if (TakeNext(e))
        return Waited::Event;
    pollfd fds[2] = {{m_Wake, POLLIN, 0}, {m_Server, POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutMs);
    // The time is up and the server sent nothing: SDL has nothing new either (its queue and Xlib's
    // were taken just before), so it is not asked again. At rest a timer's tick then costs one
    // look at SDL's events, not two.
    if (ready == 0)
        return Waited::Nothing;
    if (ready > 0) {
        // A connection that broke is SDL's to report when it next reads it; waiting on it would
        // only return at once, again and again.
        if ((fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            m_Server = -1;
        if ((fds[0].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = read(m_Wake, &count, sizeof count);
            return Waited::Woken;
        }
    }
    return TakeNext(e) ? Waited::Event : Waited::Nothing;
}

void SdlEventWait::Wake()
{
    if (m_Wake >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_Wake, &one, sizeof one);
    }
}

} // namespace toolkit::platform
