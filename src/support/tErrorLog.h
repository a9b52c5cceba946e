// tErrorLog: the diagnostic outlet of the support code. Messages go to the file "Errors.log" in the
// user's temporary folder (each message replaces the file's content) and, when asked, to the debug
// output; the names of the platform's error codes can be added to them. Where that file cannot be
// written (TMP and TEMP unset and the current folder on a read-only medium, say), the same text goes
// to "Errors.log" in the platform's temporary folder (TMPDIR, else /tmp), so no message is lost.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "toolkit/base/win_types.h"

class tErrorLog {
public:
    // Sizes of the texts: the log path, LogPrintf's message, LogLastError's message, and the
    // caller's buffer that LogFormat and LogLastError fill when no size is given.
    static constexpr std::size_t kPathSize = 260;
    static constexpr std::size_t kMessageSize = 256;
    static constexpr std::size_t kLastErrorMessageSize = 100;
    static constexpr std::size_t kCallerBufferSize = 256;

    // The full path of the log file, composed once during static initialisation.
    static char s_LogPath[kPathSize];
    // Where the text goes when s_LogPath cannot be written: also composed once at start.
    static char s_FallbackLogPath[kPathSize];

    // Composes the log path from the values of "TMP" and "TEMP" (null when not set): the folder is
    // TMP, else TEMP, else "."; "/" follows unless the folder ends in "\", "/" or ":"; then
    // "Errors.log". A folder too long for the path is cut so that the file name still fits.
    static void ComposeLogPath(char* path, std::size_t size, const char* tmp, const char* temp);
    // The fallback path from the value of "TMPDIR" (null when not set): that folder when it is an
    // absolute path, else "/tmp"; then "/Errors.log".
    static void ComposeFallbackLogPath(char* path, std::size_t size, const char* tmpdir);

    // Formats (printf rules, cut at 255 characters) and writes with echo.
    static void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void LogPrintfV(const char* format, va_list args);

    // Replaces the log file's content with text and one line feed; a failed write is reported on
    // the debug output, and the text then goes to the fallback file. With echo the text also goes
    // to the debug output.
    static void LogWrite(const char* text, BOOL echo);

    // Formats into buffer (kCallerBufferSize characters unless a size is given), adds "\n" and
    // writes it without echo.
    static void LogFormat(char* buffer, const char* format, va_list args);
    static void LogFormat(char* buffer, std::size_t size, const char* format, va_list args);

    // Formats the message (cut at 99 characters), adds the last error's name, facility and code as
    // "\n(NAME/facility/code)\n" into buffer (kCallerBufferSize characters unless a size is given)
    // and writes it without echo.
    static void LogLastError(char* buffer, const char* format, va_list args);
    static void LogLastError(char* buffer, std::size_t size, const char* format, va_list args);

    // The name of the first table row whose code equals code, both without their top bit;
    // "<unknown>" when none does.
    static const char* GetErrorName(DWORD code);
};
