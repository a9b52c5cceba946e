/*
 * Checks the lock first, then the X display; a null title counts as no running copy without
 * touching either.
 */
#include "toolkit/system/running_copy.h"

#include "toolkit/platform/window_search.h"
#include "toolkit/system/running_copy_detail.h"

namespace toolkit::system {

bool RunningCopyExists(const char* title)
{
    if (title == nullptr)
        return false;
    const std::string wanted(title);
    return detail::RunningCopyLockHeldElsewhere(wanted) || platform::X11TopLevelWindowExists(wanted);
}

} // namespace toolkit::system
