// The requests to end that come as signals (SIGTERM from the session, SIGINT from a terminal,
// SIGHUP when the terminal goes): each closes every top-level window, as a close from the desktop
// would, so the program ends the way it ends on Escape. A stop always stops: when no top-level
// window has begun closing within kEndGrace of the first signal (the main thread is blocked or busy),
// or the process has not ended within kEndDeadline of it (closing itself waits on something, such as
// a display server that no longer answers), the program writes a trace line and ends itself by that
// signal; its locks go with the process. Later signals close the windows again but move neither time.
#pragma once

#include <chrono>

namespace toolkit::window {

// How long a signal waits for the windows to begin closing: what a person at a terminal expects of
// Ctrl+C, and far inside a service manager's stop timeout.
inline constexpr std::chrono::milliseconds kEndGrace{2000};
// How long after the signal the process may take to end in all: closing the windows, saving the
// settings and letting the libraries go take a fraction of a second; this also stays inside a
// service manager's stop timeout (90 s by default).
inline constexpr std::chrono::milliseconds kEndDeadline{5000};

// Catches SIGTERM, SIGINT and SIGHUP from now on; a thread of its own posts WM_CLOSE to every
// top-level window for each one, which also wakes the message loop's wait. Repeated calls are cheap.
void WatchEndSignals();

// Whether such a signal has come since WatchEndSignals.
bool EndSignalCame();

// Called by the window tree when a top-level window begins to be destroyed: the program is closing,
// and a pending signal's first deadline is met (the second, kEndDeadline, still holds).
void NoteTopLevelClosing();

} // namespace toolkit::window
