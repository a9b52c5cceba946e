// The toolkit's own message box: a modal top-level window the window system draws itself, so it
// needs nothing of the desktop (no helper program, no server fonts). Toolkit-internal: the program
// reaches it through AfxMessageBox, which the window system points here when it starts.
#pragma once

#include "toolkit/base/geometry.h"
#include "toolkit/base/win_types.h"
#include "toolkit/gdi/surface.h"

namespace toolkit::window {

// Shows the box centred on the primary screen above every other window of the program and runs a
// modal loop until it is answered: the other windows keep being painted and their timers run, but
// their input is dropped. Returns the answer, or 0 when no box can be shown here (no display, or
// one nobody sees). A request to end (a close of any window, a signal) answers it at once.
int ShowMessageBox(const char* title, const char* text, UINT type);

// The box's client area for `text` and the buttons of `type`, as ShowMessageBox paints it on a
// screen of `screen` when it comes up (the default button with the focus), drawn into `picture`
// without showing anything: what tools show of a box the program would put up. False when `type`
// names no set of buttons or the font cannot be made.
bool PaintMessageBoxPicture(const char* text, UINT type, CSize screen, toolkit::gdi::Surface& picture);

// Makes AfxMessageBox show this box from now on.
void InstallMessageBox();

} // namespace toolkit::window
