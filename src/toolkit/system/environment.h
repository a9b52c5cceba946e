// The process environment with the platform's calling conventions.
#pragma once

#include "toolkit/base/win_types.h"

// Copies the variable's value into buffer (size characters, null included) and returns its length
// without the null. When the buffer is too small (or null) nothing is copied and the result is the
// size needed, null included. A variable that is not set gives 0 with the last error
// ERROR_ENVVAR_NOT_FOUND; a set but empty one gives 0 with ERROR_SUCCESS.
DWORD GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size);

// Sets the variable, or removes it when value is null. FALSE (and the last error) on failure.
BOOL SetEnvironmentVariable(LPCSTR name, LPCSTR value);
