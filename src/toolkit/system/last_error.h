// The calling thread's last error: what the toolkit's calls leave behind when they fail, as the
// platform's error codes (toolkit/system/error_codes.h).
#pragma once

#include <cerrno>

#include "toolkit/base/win_types.h"
#include "toolkit/system/error_codes.h"

DWORD GetLastError();
void SetLastError(DWORD code);

namespace toolkit::system {

// The platform's code for an operating-system errno value: ENOENT gives ERROR_FILE_NOT_FOUND,
// EACCES ERROR_ACCESS_DENIED and so on; a value without a fitting code gives ERROR_GEN_FAILURE,
// and 0 gives ERROR_SUCCESS.
DWORD ErrorFromErrno(int errnoValue);

// Sets the last error from an errno value (by default the current one) and returns the code.
DWORD SetLastErrorFromErrno(int errnoValue = errno);

} // namespace toolkit::system
