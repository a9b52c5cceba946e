// Pieces of the window system shared between its files. Toolkit-internal.
#pragma once

#include <memory>
#include <string>

#include "toolkit/base/win_types.h"

class CWnd;

namespace toolkit::window {

// CWnd::CreateEx names the object the next window belongs to; the window system attaches it before
// the window's first message.
void SetObjectBeingCreated(CWnd* object);
void AttachObjectBeingCreated(HWND hwnd);

// A running copy: a titled top-level window holds its title's running-copy lock while it exists, and a
// window of another program (or such a lock) is found by title.
std::shared_ptr<void> HoldRunningCopyLock(const std::string& title);
bool RunningCopyExists(const char* title);
// The handle that stands for a window of another program.
HWND RunningCopyHandle();

} // namespace toolkit::window
