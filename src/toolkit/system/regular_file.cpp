/*
 * OpenRegularFile opens without blocking, classifies the descriptor with fstat through KindOfMode,
 * and only for a regular file clears O_NONBLOCK and hands the descriptor out with its size; every
 * other outcome closes it and reports a kind. OpenRegularStream wraps that result in a stdio
 * stream. Each outcome of both writes this thread's t_LastKind, which LastOpenKind returns, so a
 * caller can learn why its latest open failed.
 */
#include "toolkit/system/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Per thread, so an open on one thread cannot overwrite the kind another thread is about to read;
// it starts as Regular.
thread_local toolkit::system::FileKind t_LastKind = toolkit::system::FileKind::Regular;

toolkit::system::FileKind KindOfMode(mode_t mode)
{
    using toolkit::system::FileKind;
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    if (S_ISCHR(mode))
        return FileKind::CharacterDevice;
    if (S_ISBLK(mode))
        return FileKind::BlockDevice;
    return FileKind::Other;
}

} // namespace

namespace toolkit::system {

const char* FileKindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Regular: return "a file";
    case FileKind::CannotOpen: return "unreadable";
    case FileKind::Folder: return "a folder";
    case FileKind::Fifo: return "a FIFO";
    case FileKind::Socket: return "a socket";
    case FileKind::CharacterDevice: return "a character device";
    case FileKind::BlockDevice: return "a block device";
    case FileKind::Other: return "not a file";
    }
    return "not a file";
}

FileKind KindOfPath(const std::string& posixPath)
{
    struct stat st;
    if (::stat(posixPath.c_str(), &st) != 0)
        return FileKind::CannotOpen;
    return KindOfMode(st.st_mode);
}

RegularFile OpenRegularFile(const std::string& posixPath)
{
    RegularFile result;
    int fd;
    do {
        // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one forever.
        // O_NOCTTY: a terminal device must not become the program's controlling terminal.
        fd = ::open(posixPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A socket cannot be opened at all; it is still worth naming.
        const FileKind found = KindOfPath(posixPath);
        // A failed open where stat still finds a regular file, for example one without read
        // permission, is reported as CannotOpen, never as Regular.
        t_LastKind = found == FileKind::Regular ? FileKind::CannotOpen : found;
        result.kind = t_LastKind;
        return result;
    }
    struct stat st;
    result.kind = ::fstat(fd, &st) == 0 ? KindOfMode(st.st_mode) : FileKind::CannotOpen;
    const int flags = ::fcntl(fd, F_GETFL);
    // Any entry that is not regular is refused, and so is a regular file whose descriptor cannot
    // be switched back to blocking reads; both close the descriptor.
    if (result.kind != FileKind::Regular || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        t_LastKind = result.kind == FileKind::Regular ? FileKind::CannotOpen : result.kind;
        result.kind = t_LastKind;
        return result;
    }
    result.fd = fd;
    // The size comes from the same fstat, so it is the size at the moment of opening.
    result.size = static_cast<std::uint64_t>(st.st_size);
    t_LastKind = FileKind::Regular;
    return result;
}

std::FILE* OpenRegularStream(const std::string& posixPath, std::uint64_t* size)
{
    const RegularFile file = OpenRegularFile(posixPath);
    if (file.fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(file.fd, "rb");
    if (!stream) {
        ::close(file.fd);
        t_LastKind = FileKind::CannotOpen;
        return nullptr;
    }
    if (size)
        *size = file.size;
    return stream;
}

FileKind LastOpenKind() { return t_LastKind; }

} // namespace toolkit::system
