// The key repeat an X display is set to (xset r rate), which desktops on X set from their
// keyboard settings.
#pragma once

#include <optional>

#include "toolkit/platform/key_repeat.h"

namespace toolkit::platform {

// The pace of the display named by DISPLAY; nothing when none answers or repeat is switched off.
std::optional<KeyRepeatPace> X11KeyRepeat();

} // namespace toolkit::platform
