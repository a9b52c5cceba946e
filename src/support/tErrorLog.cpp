#include "support/tErrorLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/tErrorNames.h"
#include "toolkit/system/diag.h"
#include "toolkit/system/last_error.h"

char tErrorLog::s_LogPath[tErrorLog::kPathSize];
char tErrorLog::s_FallbackLogPaths[tErrorLog::kFallbackCount][tErrorLog::kPathSize];

namespace {

constexpr const char* kLogFileName = "Errors.log";

// The log path is set once, while the program's statics are constructed, from the environment the
// program started with.
struct LogPathSetup {
    LogPathSetup()
    {
        tErrorLog::ComposeLogPath(tErrorLog::s_LogPath, sizeof tErrorLog::s_LogPath, std::getenv("TMP"),
                                  std::getenv("TEMP"));
        tErrorLog::ComposeFallbackLogPaths(tErrorLog::s_FallbackLogPaths, std::getenv("TMPDIR"), "/tmp", geteuid());
    }
};
const LogPathSetup g_LogPathSetup;

bool EndsInSeparator(const char* folder, std::size_t length)
{
    if (length == 0)
        return false;
    const char last = folder[length - 1];
    return last == '\\' || last == '/' || last == ':';
}

// Opens path for writing when it is, or can be made as, a regular file of the user's own with no
// other name; -1 otherwise. Never follows a link, never waits on a pipe or device, and truncates
// nothing before the file has passed.
int OpenOwnFile(const char* path)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink != 1 ||
        ftruncate(fd, 0) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Replaces the file's content with text and a line feed. Written: true. Not opened: false and no
// report (the caller tries elsewhere). Opened but not written: reported on the debug output, false.
bool ReplaceFile(const char* path, const char* text)
{
    const int fd = OpenOwnFile(path);
    if (fd < 0)
        return false;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        return false;
    }
    std::fprintf(file, "%s\n", text);
    std::fflush(file);
    const int error = std::ferror(file);
    std::fclose(file);
    if (error != 0) {
        char line[tErrorLog::kPathSize + 64];
        std::snprintf(line, sizeof line, "*** Failed to write to log file '%s' (code %d)\n", path, error);
        OutputDebugString(line);
        return false;
    }
    return true;
}

} // namespace

void tErrorLog::ComposeFallbackLogPaths(char (&paths)[kFallbackCount][kPathSize], const char* tmpdir, const char* tmp,
                                        unsigned uid)
{
    char uidName[32];
    std::snprintf(uidName, sizeof uidName, "Errors-%u.log", uid);
    const char* folders[] = {tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : nullptr, tmp};
    std::size_t next = 0;
    for (const char* folder : folders) {
        if (folder == nullptr)
            continue;
        const char* separator = EndsInSeparator(folder, std::strlen(folder)) ? "" : "/";
        for (const char* name : {kLogFileName, static_cast<const char*>(uidName)}) {
            const int n = std::snprintf(paths[next], kPathSize, "%s%s%s", folder, separator, name);
            if (n < 0 || static_cast<std::size_t>(n) >= kPathSize) // a folder too long for the path
                break;
            ++next;
        }
    }
    for (; next < kFallbackCount; ++next)
        paths[next][0] = '\0';
}

void tErrorLog::ComposeLogPath(char* path, std::size_t size, const char* tmp, const char* temp)
{
    if (path == nullptr || size == 0)
        return;
    const char* folder = tmp != nullptr ? tmp : (temp != nullptr ? temp : ".");
    const std::size_t nameLength = std::strlen(kLogFileName);
    std::size_t folderLength = std::strlen(folder);
    if (nameLength + 1 > size - 1) {
        path[0] = '\0';
        return;
    }
    // Room for the folder when a separator must be added; a longer folder is cut to it.
    const std::size_t room = size - 1 - nameLength - 1;
    if (folderLength > room && !(folderLength == room + 1 && EndsInSeparator(folder, folderLength)))
        folderLength = room;
    std::memcpy(path, folder, folderLength);
    std::size_t length = folderLength;
    if (!EndsInSeparator(folder, folderLength))
        path[length++] = '/';
    std::memcpy(path + length, kLogFileName, nameLength + 1);
}

void tErrorLog::LogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogPrintfV(format, args);
    va_end(args);
}

void tErrorLog::LogPrintfV(const char* format, va_list args)
{
    char message[kMessageSize];
    std::vsnprintf(message, sizeof message, format != nullptr ? format : "", args);
    LogWrite(message, TRUE);
}

void tErrorLog::LogWrite(const char* text, BOOL echo)
{
    if (text == nullptr)
        text = "";
    // The usual path first; where it cannot be written, the places in the temporary folders in turn.
    if (!ReplaceFile(s_LogPath, text)) {
        for (std::size_t i = 0; i < kFallbackCount; ++i) {
            const char* path = s_FallbackLogPaths[i];
            bool tried = path[0] == '\0' || std::strcmp(path, s_LogPath) == 0;
            for (std::size_t j = 0; j < i && !tried; ++j)
                tried = std::strcmp(path, s_FallbackLogPaths[j]) == 0;
            if (!tried && ReplaceFile(path, text))
                break;
        }
    }
    if (echo)
        OutputDebugString(text);
}

void tErrorLog::LogFormat(char* buffer, const char* format, va_list args)
{
    LogFormat(buffer, kCallerBufferSize, format, args);
}

void tErrorLog::LogFormat(char* buffer, std::size_t size, const char* format, va_list args)
{
    if (buffer == nullptr || size < 2)
        return;
    // The line end always fits: the message is cut one character shorter.
    std::vsnprintf(buffer, size - 1, format != nullptr ? format : "", args);
    std::strcat(buffer, "\n");
    LogWrite(buffer, FALSE);
}

void tErrorLog::LogLastError(char* buffer, const char* format, va_list args)
{
    LogLastError(buffer, kCallerBufferSize, format, args);
}

void tErrorLog::LogLastError(char* buffer, std::size_t size, const char* format, va_list args)
{
    if (buffer == nullptr || size == 0)
        return;
    char message[kLastErrorMessageSize];
    std::vsnprintf(message, sizeof message, format != nullptr ? format : "", args);
    const DWORD error = GetLastError();
    std::snprintf(buffer, size, "%s\n(%s/%d/%d)\n", message, GetErrorName(error),
                  static_cast<int>((error >> 16) & 0x1FFF), static_cast<int>(error & 0xFFFF));
    LogWrite(buffer, FALSE);
}

const char* tErrorLog::GetErrorName(DWORD code)
{
    for (const tErrorName* row = g_ErrorNames; row->Name != nullptr; ++row) {
        if ((row->Code & 0x7FFFFFFF) == (code & 0x7FFFFFFF))
            return row->Name;
    }
    return "<unknown>";
}
