// The running-copy services of the window system, on the system layer's running-copy lock and
// display search.
#include "toolkit/system/running_copy.h"
#include "toolkit/window/window_internal.h"

namespace toolkit::window {

std::shared_ptr<void> HoldRunningCopyLock(const std::string& title)
{
    return std::make_shared<toolkit::system::RunningCopyLock>(title.c_str());
}

bool RunningCopyExists(const char* title) { return toolkit::system::RunningCopyExists(title); }

HWND RunningCopyHandle()
{
    // Not a window of this process: a fixed value no record ever has.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(1));
}

} // namespace toolkit::window
