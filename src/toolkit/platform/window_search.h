// Finding a top-level window of any program on the desktop by its exact title.
#pragma once

#include <string>

namespace toolkit::platform {

// True when the X display named by $DISPLAY has a top-level window titled exactly `title`
// (_NET_WM_NAME or WM_NAME): the root's children, their children (a reparenting window manager
// puts each client into a frame) and the window manager's client list. No display, or a display
// that goes away while it is searched, means no window was found.
bool X11TopLevelWindowExists(const std::string& title);

} // namespace toolkit::platform
