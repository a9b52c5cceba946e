// A scope in which path look-ups remember what the file system told them. A long run of look-ups in
// the same few folders (thousands of command lines naming programs in one folder, each matched
// without regard to case) then reads each folder's listing once and asks about each path once,
// instead of repeating the same system calls for every look-up.
#pragma once

#include <memory>

namespace toolkit::system {

// While an object of this class exists, the look-ups made on the thread that made it (ToPosixPath,
// FindProgramStart) keep every answer the file system gave them: whether a name exists, a folder's
// listing, a file's type and permissions, its first bytes. They return exactly what they would
// return without it, provided nothing on disk changes and the current directory stays the same for
// as long as it lives: use it only around work that changes neither, such as checking a content
// folder. Outside such a scope every look-up asks the file system afresh, so a running program sees
// files come and go. Scopes may nest: an inner one shares what the outermost knows, and that is
// forgotten when the outermost ends.
class PathLookupCache {
public:
    PathLookupCache();
    ~PathLookupCache();
    PathLookupCache(const PathLookupCache&) = delete;
    PathLookupCache& operator=(const PathLookupCache&) = delete;

    struct Memory;

private:
    std::unique_ptr<Memory> m_Memory;
    Memory* m_Outer;
};

} // namespace toolkit::system
