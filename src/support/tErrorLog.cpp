#include "support/tErrorLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/tErrorNames.h"
#include "toolkit/system/diag.h"
#include "toolkit/system/last_error.h"

char tErrorLog::s_LogPath[tErrorLog::kPathSize];
char tErrorLog::s_FallbackLogPath[tErrorLog::kPathSize];

namespace {

constexpr const char* kLogFileName = "Errors.log";

// The log path is set once, while the program's statics are constructed, from the environment the
// program started with.
struct LogPathSetup {
    LogPathSetup()
    {
        tErrorLog::ComposeLogPath(tErrorLog::s_LogPath, sizeof tErrorLog::s_LogPath, std::getenv("TMP"),
                                  std::getenv("TEMP"));
        tErrorLog::ComposeFallbackLogPath(tErrorLog::s_FallbackLogPath, sizeof tErrorLog::s_FallbackLogPath,
                                          std::getenv("TMPDIR"));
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

// Replaces the file's content with text and a line feed. Written: true. Not opened: false and no
// report (the caller tries elsewhere). Opened but not written: reported on the debug output.
bool ReplaceFile(const char* path, const char* text)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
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

void tErrorLog::ComposeFallbackLogPath(char* path, std::size_t size, const char* tmpdir)
{
    if (path == nullptr || size == 0)
        return;
    const char* folder = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
    const int n = std::snprintf(path, size, "%s%s%s", folder, EndsInSeparator(folder, std::strlen(folder)) ? "" : "/",
                                kLogFileName);
    if (n < 0 || static_cast<std::size_t>(n) >= size) // a TMPDIR too long for the path
        std::snprintf(path, size, "/tmp/%s", kLogFileName);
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
    // The usual path first; where it cannot be written, the platform's temporary folder.
    if (!ReplaceFile(s_LogPath, text) && s_FallbackLogPath[0] != '\0' && std::strcmp(s_FallbackLogPath, s_LogPath) != 0)
        ReplaceFile(s_FallbackLogPath, text);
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
