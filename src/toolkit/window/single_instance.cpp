// The single-running-copy services of the window system, on the system layer's title lock and
// display search.
#include "toolkit/system/running_copy.h"
#include "toolkit/window/window_internal.h"

namespace toolkit::window {

std::shared_ptr<void> HoldTitle(const std::string& title)
{
    return std::make_shared<toolkit::system::TitleLock>(title.c_str());
}

bool ForeignTitledWindowExists(const char* title) { return toolkit::system::ForeignWindowExists(title); }

HWND ForeignWindowHandle()
{
    // Not a window of this process: a fixed value no record ever has.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(1));
}

} // namespace toolkit::window
