// The buttons of each message box style and the answers its keys give, as the platform's boxes
// have them: the box that draws them and the report without a display share this table.
#pragma once

#include <optional>
#include <vector>

#include "toolkit/base/win_types.h"

namespace toolkit::system {

struct MessageBoxButton {
    int answer;        // IDOK, IDCANCEL ...
    const char* label; // "&" marks the letter that presses it
};

struct MessageBoxButtons {
    std::vector<MessageBoxButton> buttons; // left to right
    int defaultIndex = 0;                  // focused at first; Enter presses the focused one
    int escapeAnswer = 0;                  // what Escape answers; 0: Escape does nothing
    // What the box answers when the program is asked to end while it is up (a signal): Escape's
    // answer, or the button that declines where Escape does nothing.
    int endAnswer = 0;
    int DefaultAnswer() const { return buttons[static_cast<std::size_t>(defaultIndex)].answer; }
};

// The buttons for a style (MB_OK, MB_YESNO ... with MB_DEFBUTTON1 to 3); nothing for a set of
// buttons the platform does not know, which it refuses to show.
std::optional<MessageBoxButtons> ButtonsFor(UINT type);

} // namespace toolkit::system
