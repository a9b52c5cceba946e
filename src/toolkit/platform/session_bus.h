// What the desktop says on the session bus about how the user wants the screen to behave: whether
// a screen reader runs, whether animations are wanted. Each answer is one blocking call (at most
// half a second), so a caller on the user-interface thread should not ask.
#pragma once

#include <optional>

namespace toolkit::platform {

// The accessibility bus's ScreenReaderEnabled flag (set by GNOME and KDE while Orca runs); none
// when there is no session bus, no libdbus, or nobody answers.
std::optional<bool> ScreenReaderEnabled();
// The settings portal's org.gnome.desktop.interface enable-animations; none where no portal runs.
std::optional<bool> AnimationsEnabled();

} // namespace toolkit::platform
