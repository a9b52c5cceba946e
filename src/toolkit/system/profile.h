// Profile strings: reading a value from an INI file ("[section]" header lines, "key=value" lines).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/base/win_types.h"
#include "toolkit/text/code_page.h"

// A profile is a small text file: only its first 64 MiB are read (and no more than its size when it
// was opened), so a huge or endless file neither stalls nor fills the reader. Only a regular file
// is read; a FIFO, a socket or a device counts as a missing file.
inline constexpr unsigned long kProfileReadLimit = 64ul << 20;
// Of a line, only its first 1 MiB counts (more than any key and value of a settings file needs):
// the rest of a longer line is skipped, so the reader never holds more than that.
inline constexpr std::size_t kProfileLineLimit = std::size_t{1} << 20;

// The file's text is in the process's ANSI code page (toolkit/text); a UTF-8 byte-order mark at its
// start is skipped. Names and values come out decoded into UTF-8.
// Copies the value of `key` in `section` of `fileName` into buffer, or `defaultValue` (trailing
// blanks removed; null means "") when the file, the section or the key is missing. Section and key
// names are matched without regard to (ASCII) case; blanks around names and values are dropped, and
// so is one pair of matching quotes around a value. Where a section or a key occurs twice, the first
// one counts. Lines end in LF or CR LF. The text is cut to size - 1 characters and always ends in a
// zero byte; the result is the number of bytes copied, the zero not counted. The cut keeps whole
// characters of the decoded text.
// The file name may use backslashes; relative names are found from the current directory.
// A line is held to its first kProfileLineLimit bytes; the rest of it is skipped.
// With a null key, buffer receives the key names of the section instead, each ending in a zero byte
// and the list in a second one (cut to the buffer the same way).
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);

// Several keys of one section in one pass over the file: each value as a buffer of `size` bytes
// holds the file's text (size - 1 bytes of whole characters in the ANSI code page), then decoded
// into UTF-8, so the value may be longer than the buffer; the default when the key is missing.
struct ProfileValue {
    ProfileValue(LPCSTR key, LPCSTR defaultValue, std::string value = {})
        : key(key)
        , defaultValue(defaultValue)
        , value(std::move(value))
    {}

    LPCSTR key;
    LPCSTR defaultValue;
    std::string value;                      // the result
    toolkit::text::DecodeProblems problems; // what of the file's text did not fit the code page
};
void GetPrivateProfileValues(LPCSTR section, std::vector<ProfileValue>& values, DWORD size, LPCSTR fileName);
