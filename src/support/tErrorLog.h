// tErrorLog: the diagnostic outlet of the support code. Messages go to the file "Errors.log" in the
// user's temporary folder (each message replaces the file's content) and, when asked, to the debug
// output; the names of the platform's error codes can be added to them. Where that file cannot be
// written (TMP and TEMP unset and the current folder on a read-only medium, say), the same text goes
// to the platform's temporary folders (TMPDIR, then /tmp), so no message is lost. Every file is opened
// without following a link and written only when it is a regular file of the user's own, with no
// other name: in a folder that others may write, a name they planted (a link to a file of ours, a
// file of theirs) is passed over for the next place, "Errors-<user id>.log" beside it first.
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
    // Where the text goes, in this order, when s_LogPath cannot be written: also composed once at
    // start. An empty entry is skipped.
    static constexpr std::size_t kFallbackCount = 4;
    static char s_FallbackLogPaths[kFallbackCount][kPathSize];

    // Composes the log path from the values of "TMP" and "TEMP" (null when not set): the folder is
    // TMP, else TEMP, else "."; "/" follows unless the folder ends in "\", "/" or ":"; then
    // "Errors.log". A folder too long for the path is cut so that the file name still fits.
    static void ComposeLogPath(char* path, std::size_t size, const char* tmp, const char* temp);
    // The fallback paths from the value of "TMPDIR" (null when not set), the system's temporary
    // folder tmp ("/tmp" in the program) and the user's id: "Errors.log", then "Errors-<uid>.log",
    // in TMPDIR when it is an absolute path that fits, then in tmp.
    static void ComposeFallbackLogPaths(char (&paths)[kFallbackCount][kPathSize], const char* tmpdir, const char* tmp,
                                        unsigned uid);

    // Formats (printf rules, cut at 255 characters) and writes with echo.
    static void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void LogPrintfV(const char* format, va_list args);

    // Replaces the log file's content with text and one line feed; a failed write is reported on
    // the debug output. Where the file could not be opened safely or written, the text goes to the
    // fallback paths in turn until one takes it. With echo the text also goes to the debug output.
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
