/*
 * Implements CFile on POSIX file descriptors. Open translates the platform path and takes one of
 * two routes: a plain read goes through OpenRegularFile, which supplies both the descriptor and
 * the size kept as the read limit, while every other mode calls open directly and checks for a
 * folder. Read, Write, Seek and the position queries all act on m_hFile. Close resets every member
 * so the same object can open another file, and the destructor calls it.
 */
#include "toolkit/system/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "toolkit/system/path.h"
#include "toolkit/system/regular_file.h"

CFile::~CFile() { Close(); }

BOOL CFile::Open(LPCSTR fileName, UINT openFlags)
{
    // An object with a file still open refuses a second Open; Close comes first.
    if (m_hFile != hFileNull || !fileName || !*fileName)
        return FALSE;
    const std::string path = toolkit::system::ToPosixPath(fileName);

    // The low two bits choose the access; modeRead is 0, and modeRead with modeCreate takes the
    // general route below.
    if ((openFlags & 0x3) == modeRead && !(openFlags & modeCreate)) {
        // Reading: only a regular file, opened so that the open cannot block, and read no further
        // than the size it had then.
        const toolkit::system::RegularFile file = toolkit::system::OpenRegularFile(path);
        if (file.fd < 0)
            return FALSE;
        m_hFile = file.fd;
        m_ReadLimit = file.size;
        m_Name = fileName;
        m_PosixPath = path;
        return TRUE;
    }

    // O_CLOEXEC keeps the descriptor out of programs this process starts.
    int flags = O_CLOEXEC;
    switch (openFlags & 0x3) {
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    if (openFlags & modeCreate) {
        flags |= O_CREAT;
        // modeWrite|modeCreate empties an existing file; adding modeNoTruncate keeps its contents.
        if (!(openFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }
    int fd;
    do {
        // Retried when a signal interrupts the call; the 0666 mode is further narrowed by the
        // process umask.
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return FALSE;
    // A folder opens on POSIX but is no file.
    struct stat st;
    // A failing fstat also closes the descriptor, so nothing is left open on a FALSE result.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return FALSE;
    }
    m_hFile = fd;
    m_Name = fileName;
    m_PosixPath = path;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_hFile == hFileNull || !buffer)
        return 0;
    // Only read-only opens have a limit: with a limit of 100, position 90 and count 50, 10 bytes
    // are read even if the file has grown meanwhile.
    if (m_ReadLimit != kNoReadLimit) {
        const ULONGLONG position = GetPosition();
        // A position past the limit, reached by Seek, allows 0 bytes.
        const ULONGLONG left = position < m_ReadLimit ? m_ReadLimit - position : 0;
        if (count > left)
            count = static_cast<UINT>(left);
    }
    auto* out = static_cast<char*>(buffer);
    UINT done = 0;
    // read may return fewer bytes than asked, so it loops until count is reached, the end, or an
    // error.
    while (done < count) {
        const ssize_t n = ::read(m_hFile, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // end of file, or a read error: what was read so far counts
        done += static_cast<UINT>(n);
    }
    return done;
}

UINT CFile::Write(const void* buffer, UINT count)
{
    if (m_hFile == hFileNull || !buffer)
        return 0;
    const auto* in = static_cast<const char*>(buffer);
    UINT done = 0;
    // The same loop as Read; it stops at the first error and returns the count written so far.
    while (done < count) {
        const ssize_t n = ::write(m_hFile, in + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

LONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (m_hFile == hFileNull)
        return -1;
    int whence;
    switch (from) {
    case begin: whence = SEEK_SET; break;
    case current: whence = SEEK_CUR; break;
    case end: whence = SEEK_END; break;
    default: return -1;
    }
    const off_t position = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    // lseek refuses a resulting position before the start, which comes back as -1.
    return position < 0 ? -1 : static_cast<LONGLONG>(position);
}

ULONGLONG CFile::GetPosition() const
{
    if (m_hFile == hFileNull)
        return 0;
    const off_t position = ::lseek(m_hFile, 0, SEEK_CUR);
    // A failing lseek also reads as 0, the same as the start.
    return position < 0 ? 0 : static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st;
    if (m_hFile == hFileNull || fstat(m_hFile, &st) != 0)
        return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::Close()
{
    if (m_hFile != hFileNull)
        ::close(m_hFile);
    m_hFile = hFileNull;
    // Clearing the limit keeps a later writable open unbounded.
    m_ReadLimit = kNoReadLimit;
    m_Name.Empty();
    m_PosixPath.Empty();
}
