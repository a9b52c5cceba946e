// Game controllers as keys: the display's controller events become the key messages (and, for the
// buttons that confirm or cancel, a left-button release) that window procedures already handle.
// Toolkit-internal.
#pragma once

#include "toolkit/platform/display.h"

namespace toolkit::window {

// A controller's button, stick or unplug.
void HandleControllerEvent(const toolkit::platform::Event& event);
// The program lost the keyboard focus: nothing held goes on repeating.
void StopControllerRepeat();

} // namespace toolkit::window
