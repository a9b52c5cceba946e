// The lock half of finding a running copy; the window half is the platform's search of an X display.
#pragma once

#include <string>

namespace toolkit::system::detail {

// True when a process other than this one holds the RunningCopyLock for `title`.
bool RunningCopyLockHeldElsewhere(const std::string& title);

} // namespace toolkit::system::detail
