// Paths in the platform's form ("Data\list.txt") on a POSIX file system.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/base/win_types.h"

namespace toolkit::system {

// Turns a path written with backslashes into a POSIX path. The path is UTF-8 (the content's text is
// decoded when read), so a backslash byte is always a backslash, never the second byte of a
// double-byte character:
// - backslashes (and slashes) separate components; repeated separators count as one;
// - a leading separator means the root, and so does a drive prefix ("C:", "C:\"), which is dropped;
// - each component that does not exist under its exact name is matched without regard to case
//   (Unicode simple case folding: "ÜBER" finds "Über", "ИГРЫ" finds "Игры") against the entries
//   of the directory built so far, as the platform's file systems did; an entry whose name is not
//   UTF-8 (a medium mounted with a legacy character set) matches by its bytes, and by those bytes
//   read in the process's ANSI code page;
//   among several such matches the one that sorts first byte-wise is taken, so the choice is stable;
// - failing that, a name with a version suffix matches the name without it ("LIST.TXT;1" and
//   "README.;1" as an ISO 9660 disc mounted without name mapping shows "list.txt" and "readme"),
//   the highest version first, as the disc's own file system would present them;
// - a component that matches nothing is kept as written, and so is everything after it;
// - "." and ".." are kept as they are; a trailing separator is kept.
// Relative paths stay relative and are looked up from the current directory.
std::string ToPosixPath(std::string_view path);

} // namespace toolkit::system

// Writes the current directory (a POSIX path) into buffer. With room for the text and its
// terminating zero: returns the length without the zero. Without room (or no buffer): leaves the
// buffer alone and returns the size needed, the zero included. Returns 0 when the directory can't
// be read.
DWORD GetCurrentDirectory(DWORD size, char* buffer);
