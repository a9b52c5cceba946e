/*
 * Gives getenv, setenv and unsetenv the platform's calling conventions, turning their results into
 * the platform's return values and last-error codes.
 */
#include "toolkit/system/environment.h"

#include <cstdlib>
#include <cstring>

#include "toolkit/system/last_error.h"

DWORD GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size)
{
    // An empty name or one containing '=' cannot name a variable and reads as not set.
    if (name == nullptr || *name == '\0' || std::strchr(name, '=') != nullptr) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const char* value = std::getenv(name);
    if (value == nullptr) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const std::size_t length = std::strlen(value);
    // With the value "abc", a size of 3 copies nothing and returns 4; a size of 4 copies it and
    // returns 3.
    if (buffer == nullptr || length + 1 > size) {
        SetLastError(ERROR_SUCCESS);
        return static_cast<DWORD>(length + 1);
    }
    std::memcpy(buffer, value, length + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(length);
}

BOOL SetEnvironmentVariable(LPCSTR name, LPCSTR value)
{
    if (name == nullptr || *name == '\0' || std::strchr(name, '=') != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // setenv's last argument 1 replaces a value that is already set.
    const int rc = value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    if (rc != 0) {
        toolkit::system::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}
