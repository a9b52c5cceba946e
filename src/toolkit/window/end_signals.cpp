// The end signals through a self-pipe: the handler only writes one byte (all a handler may safely
// do), and a watcher thread that reads the pipe turns each byte into WM_CLOSE for every top-level
// window. Handlers, unlike blocked signals, are reset in programs the menu starts. A third thread
// keeps the deadlines: it needs no lock the main thread may hold, so a stuck main thread cannot stop
// it from ending the program.
#include "toolkit/window/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "toolkit/window/window_api.h"
#include "toolkit/window/window_state.h"

namespace toolkit::window {

namespace {

int g_WritePipe = -1;
std::atomic<bool> g_EndSignalCame{false};
std::atomic<bool> g_ClosingBegan{false};

// The first signal's time, kept by the reaper thread. Never destroyed: the reaper waits on it for as
// long as the process lives, and destroying a condition variable that a thread waits on would hang
// the program's exit.
struct Deadline {
    std::mutex mutex;
    std::condition_variable set;
    std::optional<std::chrono::steady_clock::time_point> signalledAt;
    int signal = 0;
};
Deadline& TheDeadline()
{
    static auto* deadline = new Deadline;
    return *deadline;
}

[[noreturn]] void EndBySignal(int signal, const char* what, std::chrono::milliseconds within)
{
    char line[160];
    const int length =
        std::snprintf(line, sizeof line, "%s: the windows did not %s within %lld ms of %s; ending now\n",
                      program_invocation_short_name, what, static_cast<long long>(within.count()), strsignal(signal));
    // Straight to the descriptor: the main thread may hold stdio's lock.
    if (length > 0) [[maybe_unused]]
        const ssize_t written = write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    // The signal's own default action, so the parent sees what ended the program.
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

// Waits for the first signal, then keeps both of its times. Reaching the second at all means the
// process is still there: a process that ended took this thread with it.
void Reap()
{
    Deadline& d = TheDeadline();
    std::chrono::steady_clock::time_point signalledAt;
    int signal = 0;
    {
        std::unique_lock lock(d.mutex);
        d.set.wait(lock, [&] { return d.signalledAt.has_value(); });
        signalledAt = *d.signalledAt;
        signal = d.signal;
    }
    std::this_thread::sleep_until(signalledAt + kEndGrace);
    if (!g_ClosingBegan.load())
        EndBySignal(signal, "begin to close", kEndGrace);
    std::this_thread::sleep_until(signalledAt + kEndDeadline);
    EndBySignal(signal, "finish closing", kEndDeadline);
}

// Only the first signal starts the times: a second one (an impatient Ctrl+C) must not put the end
// off, nor forget that closing has begun.
void ArmDeadline(int signal)
{
    Deadline& d = TheDeadline();
    {
        std::lock_guard lock(d.mutex);
        if (d.signalledAt)
            return;
        d.signalledAt = std::chrono::steady_clock::now();
        d.signal = signal;
    }
    d.set.notify_all();
}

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
        if (got == 1) {
            ArmDeadline(static_cast<unsigned char>(byte));
            CloseTopLevelWindows();
        } else if (got < 0 && errno == EINTR)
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
    std::thread(Reap).detach();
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

void NoteTopLevelClosing() { g_ClosingBegan.store(true); }

} // namespace toolkit::window
