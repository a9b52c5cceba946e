// The desktop's own message box, for what the user must see.
#pragma once

#include <string>

namespace toolkit::platform {

// Shows a modal box with `text` and an OK button, titled `title`, and returns when it is closed.
// False when no box could be shown (no display, or the desktop offers none): the caller reports
// the text another way.
bool ShowDesktopMessageBox(const std::string& title, const std::string& text);

} // namespace toolkit::platform
