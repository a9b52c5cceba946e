/*
 * Keeps one error code per thread and turns errno values into the platform's codes.
 * SetLastErrorFromErrno maps and stores in one call, so a failing call can report errno without
 * touching another thread's last error.
 */
#include "toolkit/system/last_error.h"

namespace {

// Trivially initialised, so it is usable during static initialisation too.
thread_local DWORD t_LastError = 0;

} // namespace

// Returns what this thread last stored, or 0 on a thread that has stored nothing.
DWORD GetLastError() { return t_LastError; }

void SetLastError(DWORD code) { t_LastError = code; }

namespace toolkit::system {

// Several errno values share one code: ENOSPC and EDQUOT both give ERROR_DISK_FULL, and EINTR and
// ECANCELED both give ERROR_OPERATION_ABORTED.
DWORD ErrorFromErrno(int errnoValue)
{
    switch (errnoValue) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENOSYS: return ERROR_CALL_NOT_IMPLEMENTED;
    case ERANGE: return ERROR_INSUFFICIENT_BUFFER;
    case ESPIPE: return ERROR_SEEK_ON_DEVICE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
    case EAGAIN: return ERROR_BUSY;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EINTR:
    case ECANCELED: return ERROR_OPERATION_ABORTED;
    case EIO: return ERROR_IO_DEVICE;
    // Every errno value not listed above lands here, negative values included.
    default: return ERROR_GEN_FAILURE;
    }
}

DWORD SetLastErrorFromErrno(int errnoValue)
{
    // The caller gets back exactly the value that GetLastError now returns on this thread.
    const DWORD code = ErrorFromErrno(errnoValue);
    SetLastError(code);
    return code;
}

} // namespace toolkit::system
