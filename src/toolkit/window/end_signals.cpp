// The end signals through a self-pipe: the handler only writes one byte (all a handler may safely
// do), and a watcher thread that reads the pipe turns each byte into WM_CLOSE for every top-level
// window. Handlers, unlike blocked signals, are reset in programs the menu starts.
#include "toolkit/window/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

#include "toolkit/window/window_api.h"
#include "toolkit/window/window_state.h"

namespace toolkit::window {

namespace {

int g_WritePipe = -1;
std::atomic<bool> g_EndSignalCame{false};

void OnEndSignal(int signal)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = write(g_WritePipe, &byte, 1); // a full pipe has enough
    errno = savedErrno;
}

void CloseTopLevelWindows()
{
    g_EndSignalCame.store(true);
    for (HWND w : TopLevelWindows())
        PostMessage(w, WM_CLOSE, 0, 0);
}

void Watch(int readPipe)
{
    for (;;) {
        char byte;
        const ssize_t got = read(readPipe, &byte, 1);
        if (got == 1)
            CloseTopLevelWindows();
        else if (got < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

bool Install()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // The handler never waits: a byte that finds the pipe full is not needed.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    g_WritePipe = fds[1];
    std::thread(Watch, fds[0]).detach();
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    return true;
}

} // namespace

void WatchEndSignals()
{
    static std::once_flag once;
    std::call_once(once, [] { Install(); });
}

bool EndSignalCame() { return g_EndSignalCame.load(); }

} // namespace toolkit::window
