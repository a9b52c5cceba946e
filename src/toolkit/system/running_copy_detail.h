// The lock half of finding a running copy; the window half is the platform's title search.
#pragma once

#include <string>

namespace toolkit::system::detail {

// True when a process other than this one holds the TitleLock for `title`.
bool TitleLockHeldElsewhere(const std::string& title);

} // namespace toolkit::system::detail
