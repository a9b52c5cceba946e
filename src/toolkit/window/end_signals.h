// The requests to end that come as signals (SIGTERM from the session, SIGINT from a terminal,
// SIGHUP when the terminal goes): each closes every top-level window, as a close from the desktop
// would, so the program ends the way it ends on Escape. A stop always stops: when no top-level
// window has begun closing within kEndGrace of the signal (the main thread is blocked or busy), the
// program writes a trace line and ends itself by that signal; its locks go with the process.
#pragma once

#include <chrono>

namespace toolkit::window {

// How long a signal waits for the windows to begin closing: what a person at a terminal expects of
// Ctrl+C, and far inside a service manager's stop timeout.
inline constexpr std::chrono::milliseconds kEndGrace{2000};

// Catches SIGTERM, SIGINT and SIGHUP from now on; a thread of its own posts WM_CLOSE to every
// top-level window for each one, which also wakes the message loop's wait. Repeated calls are cheap.
void WatchEndSignals();

// Whether such a signal has come since WatchEndSignals.
bool EndSignalCame();

// Called by the window tree when a top-level window begins to be destroyed: the program is closing,
// and a pending signal's deadline is met.
void NoteTopLevelClosing();

} // namespace toolkit::window
