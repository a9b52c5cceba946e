// SDL's display: X11 through SDL (or SDL's own Wayland driver, or its offscreen driver for tests).
#pragma once

#include "toolkit/platform/display.h"

namespace toolkit::platform {

// The one SDL display of the program, made on first use and kept to the end.
Display& SdlDesktopDisplay();

} // namespace toolkit::platform
