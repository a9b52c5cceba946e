// A running copy: the lock a process holds while its titled top-level window exists, in a file named from the title.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "toolkit/system/program_name.h"
#include "toolkit/system/running_copy.h"
#include "toolkit/system/running_copy_detail.h"

namespace {

// The file locks this process holds, by title. An entry made by another process (inherited across
// fork) is not this process's lock.
struct HeldLock {
    int fd = -1;
    int users = 0;
    pid_t owner = 0;
};

std::mutex g_LocksMutex;
std::map<std::string, HeldLock>& HeldLocks()
{
    static auto* locks = new std::map<std::string, HeldLock>; // never destroyed: locks may outlive statics
    return *locks;
}

bool IsUsableDirectory(const char* path)
{
    struct stat st;
    return path != nullptr && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// $XDG_RUNTIME_DIR, else a folder under /tmp that only this user can write, so that nobody else
// can plant or hold a lock for us.
std::optional<std::string> LockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0' && IsUsableDirectory(runtime))
        return std::string(runtime);
    const std::string folder = "/tmp/" + toolkit::system::ProgramName() + "-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
        return std::nullopt;
    return folder;
}

// A file name from the title: its plain characters (at most 64) for the reader, a hash of the whole
// title to tell titles apart.
std::string LockFileName(const std::string& title)
{
    std::string readable;
    for (char c : title) {
        if (readable.size() == 64)
            break;
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        readable += plain ? c : '_';
    }
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : title) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return toolkit::system::ProgramName() + "-title-" + readable + "-" + hex + ".lock";
}

bool HeldByThisProcess(const std::string& title)
{
    std::lock_guard lock(g_LocksMutex);
    const auto it = HeldLocks().find(title);
    return it != HeldLocks().end() && it->second.owner == getpid();
}

} // namespace

namespace toolkit::system {

std::string RunningCopyLockPath(const char* title)
{
    const std::optional<std::string> folder = LockFolder();
    if (!folder)
        return std::string();
    return *folder + "/" + LockFileName(title ? title : "");
}

RunningCopyLock::RunningCopyLock(const char* title)
    : m_Title(title ? title : "")
{
    std::lock_guard lock(g_LocksMutex);
    auto& locks = HeldLocks();
    auto it = locks.find(m_Title);
    if (it != locks.end()) {
        if (it->second.owner == getpid()) {
            ++it->second.users;
            m_Held = true;
            return;
        }
        // Inherited from the process this one was forked from: that process's lock, not ours.
        close(it->second.fd);
        locks.erase(it);
    }
    const std::string path = RunningCopyLockPath(m_Title.c_str());
    if (path.empty())
        return;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return;
    }
    locks[m_Title] = HeldLock{fd, 1, getpid()};
    m_Held = true;
}

RunningCopyLock::~RunningCopyLock()
{
    if (!m_Held)
        return;
    std::lock_guard lock(g_LocksMutex);
    auto& locks = HeldLocks();
    auto it = locks.find(m_Title);
    if (it == locks.end() || it->second.owner != getpid())
        return;
    if (--it->second.users == 0) {
        close(it->second.fd); // releases the file lock
        locks.erase(it);
    }
}

namespace detail {

bool RunningCopyLockHeldElsewhere(const std::string& title)
{
    if (HeldByThisProcess(title))
        return false; // our exclusive lock: nobody else can hold it
    const std::string path = RunningCopyLockPath(title.c_str());
    if (path.empty())
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool held = false;
    if (flock(fd, LOCK_SH | LOCK_NB) == 0)
        flock(fd, LOCK_UN);
    else
        held = errno == EWOULDBLOCK;
    close(fd);
    return held;
}

} // namespace detail

} // namespace toolkit::system
