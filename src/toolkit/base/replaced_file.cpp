// WriteReplacedFile: a file created exclusively beside the name (so no link planted under the
// temporary name is followed), the content, then rename(2), which replaces a link itself.
#include "toolkit/base/replaced_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

namespace toolkit::base {

namespace {

// Makes a new file under a name of its own beside path: O_EXCL, so nothing that already has the name
// (a link planted there) is followed, and the mode any new file gets (0666 less the umask). The
// name in `temporary`; -1 with errno when no name could be made.
int CreateBeside(const std::string& folder, const std::string& name, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    std::mt19937 random(static_cast<unsigned>(::getpid()) ^ counter.fetch_add(1) ^
                        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
        temporary = folder + "." + name + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string Folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Name(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool WriteReplacedFile(const std::string& path, const std::function<bool(std::FILE* file, std::string& error)>& write,
                       std::string& error)
{
    error.clear();
    std::string temporary;
    const int fd = CreateBeside(Folder(path), Name(path), temporary);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    errno = 0;
    bool ok = write(file, error);
    // A full disk shows when the buffer goes out: in the writing, at the flush, or only at the close.
    // The system's reason says more than a library's own "write error".
    int reason = errno;
    if (ok && std::fflush(file) != 0) {
        reason = errno;
        ok = false;
    }
    const bool streamFailed = std::ferror(file) != 0;
    if (streamFailed)
        ok = false;
    if (std::fclose(file) != 0 && ok) {
        reason = errno;
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = errno;
        ok = false;
    }
    if (!ok) {
        if (streamFailed || error.empty())
            error = std::strerror(reason != 0 ? reason : EIO);
        ::unlink(temporary.c_str());
    }
    return ok;
}

} // namespace toolkit::base
