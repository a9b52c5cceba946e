// Profile strings: reading a value from an INI file ("[section]" header lines, "key=value" lines).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/base/win_types.h"

// A profile is a small text file: only its first 64 MiB are read (and no more than its size when it
// was opened), so a huge or endless file neither stalls nor fills the reader. Only a regular file
// is read; a FIFO, a socket or a device counts as a missing file.
inline constexpr unsigned long kProfileReadLimit = 64ul << 20;
// Of a line, only its first 1 MiB counts (more than any key and value of a settings file needs):
// the rest of a longer line is skipped, so the reader never holds more than that.
inline constexpr std::size_t kProfileLineLimit = std::size_t{1} << 20;

// Copies the value of `key` in `section` of `fileName` into buffer, or `defaultValue` (trailing
// blanks removed; null means "") when the file, the section or the key is missing. Section and key
// names are matched without regard to (ASCII) case; blanks around names and values are dropped, and
// so is one pair of matching quotes around a value. Where a section or a key occurs twice, the first
// one counts. Lines end in LF or CR LF. The text is cut to size - 1 characters and always ends in a
// zero byte; the result is the number of characters copied, the zero not counted.
// The file name may use backslashes; relative names are found from the current directory.
// A line is held to its first kProfileLineLimit bytes; the rest of it is skipped.
// With a null key, buffer receives the key names of the section instead, each ending in a zero byte
// and the list in a second one (cut to the buffer the same way).
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);

// Several keys of one section in one pass over the file: each value as GetPrivateProfileString
// gives it for that key, its default and a buffer of `size` bytes (without the zero byte).
struct ProfileValue {
    LPCSTR key;
    LPCSTR defaultValue;
    std::string value; // the result
};
void GetPrivateProfileValues(LPCSTR section, std::vector<ProfileValue>& values, DWORD size, LPCSTR fileName);
