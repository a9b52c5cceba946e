// The two ways of finding a running copy, kept apart so that Xlib's macros stay in one file.
#pragma once

#include <string>

namespace toolkit::system::detail {

// True when the display named by $DISPLAY has a top-level window titled exactly `title`.
bool X11TopLevelWindowExists(const std::string& title);

// True when a process other than this one holds the TitleLock for `title`.
bool TitleLockHeldElsewhere(const std::string& title);

} // namespace toolkit::system::detail
