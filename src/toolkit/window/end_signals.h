// The requests to end that come as signals (SIGTERM from the session, SIGINT from a terminal,
// SIGHUP when the terminal goes): each closes every top-level window, as a close from the desktop
// would, so the program ends the way it ends on Escape.
#pragma once

namespace toolkit::window {

// Catches SIGTERM, SIGINT and SIGHUP from now on; a thread of its own posts WM_CLOSE to every
// top-level window for each one, which also wakes the message loop's wait. Repeated calls are cheap.
void WatchEndSignals();

// Whether such a signal has come since WatchEndSignals.
bool EndSignalCame();

} // namespace toolkit::window
