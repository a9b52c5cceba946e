// Opening a content file for reading so that hostile entries cannot stall the program: the open
// itself never blocks (a FIFO without a writer, a device), and only a regular file is kept. Anything
// else (a FIFO, a socket, a device, a folder) is refused as a file that cannot be read, and what it
// was stays known so that a checker can name it. The size the file had when it was opened is kept:
// readers read no further than that, so a file that keeps growing cannot keep them reading.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace toolkit::system {

enum class FileKind {
    Regular,
    CannotOpen, // missing, no permission, or another error of the open
    Folder,
    Fifo,
    Socket,
    CharacterDevice,
    BlockDevice,
    Other,
};

// "a FIFO", "a character device", ...: what the entry is, for messages ("a FIFO, not a file").
const char* FileKindName(FileKind kind);

// What the entry at a POSIX path is (stat: symbolic links followed; never opens it).
FileKind KindOfPath(const std::string& posixPath);

struct RegularFile {
    int fd = -1; // open for reading, blocking, close-on-exec; -1 when refused
    FileKind kind = FileKind::CannotOpen;
    std::uint64_t size = 0; // the file's size when it was opened
};

// Opens a POSIX path for reading: O_NONBLOCK so the open cannot wait, then fstat, then (for a
// regular file) back to blocking reads. A refused entry is closed again and its kind returned.
// The kind of the last refusal on this thread is kept for LastRefusedKind.
RegularFile OpenRegularFile(const std::string& posixPath);

// The same as a stdio stream ("rb"); null when refused. size (optional) gets the size at opening.
std::FILE* OpenRegularStream(const std::string& posixPath, std::uint64_t* size = nullptr);

// What the last refused OpenRegularFile / OpenRegularStream of this thread found; Regular after a
// successful one. Lets a reader that only answers "could not open" tell why, without a new API.
FileKind LastOpenKind();

} // namespace toolkit::system
