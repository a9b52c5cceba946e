#include "toolkit/system/process.h"

#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/system/command_line.h"
#include "toolkit/system/path.h"

extern char** environ;

namespace {

using toolkit::system::ProgramSplit;
using toolkit::system::ToPosixPath;

// What WinExec returns on success; any value above 31 means success.
constexpr UINT kStarted = 33;

bool HasSeparator(std::string_view text) { return text.find_first_of("\\/") != std::string_view::npos; }

std::string_view LastComponent(std::string_view path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool HasExtension(std::string_view path) { return LastComponent(path).find('.') != std::string_view::npos; }

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsExecutableFile(const std::string& path) { return IsRegularFile(path) && access(path.c_str(), X_OK) == 0; }

// A relative path gets "./" so that it is never looked up along $PATH and reads plainly as argv[0].
std::string Anchored(std::string path)
{
    if (!path.empty() && path.front() != '/')
        path.insert(0, "./");
    return path;
}

// The file a candidate program name names, looked up from the current directory (or the root).
std::optional<std::string> ResolveDirect(const std::string& name)
{
    std::string path = ToPosixPath(name);
    if (IsRegularFile(path))
        return Anchored(path);
    if (!HasExtension(name)) {
        path = ToPosixPath(name + ".exe");
        if (IsRegularFile(path))
            return Anchored(path);
    }
    return std::nullopt;
}

// An executable file of that name in a folder along $PATH. With withExe, a name without extension
// may also name a Windows program: name + ".exe".
std::optional<std::string> FindOnSearchPath(const std::string& name, bool withExe)
{
    const char* searchPath = std::getenv("PATH");
    if (searchPath == nullptr || name.empty())
        return std::nullopt;
    std::string_view rest(searchPath);
    for (;;) {
        const size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        if (dir.empty())
            dir = ".";
        const std::string path = dir + "/" + name;
        if (IsExecutableFile(path))
            return Anchored(path);
        if (withExe && !HasExtension(name) && IsRegularFile(path + ".exe"))
            return Anchored(path + ".exe");
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

struct FoundProgram {
    std::string path;
    std::string arguments;
};

// The first reading of the command line that names an existing file.
std::optional<FoundProgram> FindProgram(const std::vector<ProgramSplit>& candidates)
{
    for (const ProgramSplit& candidate : candidates) {
        if (auto path = ResolveDirect(candidate.program))
            return FoundProgram{*path, candidate.arguments};
    }
    // Only a command line naming no folder at all may mean a program along $PATH; otherwise the
    // first word of "Time Machine\setup.exe" could start some unrelated "time".
    for (const ProgramSplit& candidate : candidates) {
        if (HasSeparator(candidate.program))
            return std::nullopt;
    }
    for (const ProgramSplit& candidate : candidates) {
        if (auto path = FindOnSearchPath(candidate.program, true))
            return FoundProgram{*path, candidate.arguments};
    }
    return std::nullopt;
}

UINT NotFoundCode(const std::vector<ProgramSplit>& candidates)
{
    if (candidates.empty())
        return WINEXEC_FILE_NOT_FOUND;
    const std::string path = ToPosixPath(candidates.back().program);
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return WINEXEC_FILE_NOT_FOUND;
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    return IsDirectory(folder) ? WINEXEC_FILE_NOT_FOUND : WINEXEC_PATH_NOT_FOUND;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string_view Extension(std::string_view path)
{
    const std::string_view name = LastComponent(path);
    const size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool HasWindowsExtension(std::string_view path)
{
    const std::string_view ext = Extension(path);
    return EqualsIgnoringCase(ext, "exe") || EqualsIgnoringCase(ext, "com") || EqualsIgnoringCase(ext, "bat");
}

// An ELF binary or a "#!" script: something the kernel runs by itself.
bool LooksNative(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[4] = {};
    const ssize_t got = read(fd, head, sizeof head);
    close(fd);
    if (got >= 2 && head[0] == '#' && head[1] == '!')
        return true;
    return got == 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0;
}

struct Launch {
    std::string executable;
    std::vector<std::string> argv;
};

UINT CodeForErrno(int error)
{
    switch (error) {
    case ENOENT:
        return WINEXEC_FILE_NOT_FOUND;
    case ENOTDIR:
        return WINEXEC_PATH_NOT_FOUND;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
    case EMFILE:
    case ENFILE:
        return WINEXEC_OUT_OF_RESOURCES;
    default:
        return WINEXEC_BAD_FORMAT;
    }
}

// Collects the exit status of one started program so that it leaves no zombie.
void* ReapChild(void* argument)
{
    const pid_t pid = static_cast<pid_t>(reinterpret_cast<std::intptr_t>(argument));
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

void StartReaper(pid_t pid)
{
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return;
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attr, 64 * 1024);
    // Keep signals for the threads that want them.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    // Without a thread the status is collected by nobody until this process ends; the program
    // itself runs all the same, so a failure here is not the caller's failure.
    pthread_t thread;
    pthread_create(&thread, &attr, ReapChild, reinterpret_cast<void*>(static_cast<std::intptr_t>(pid)));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attr);
}

// Starts the program in a session of its own. posix_spawn reports a failed exec synchronously.
UINT Spawn(const Launch& launch)
{
    std::vector<char*> argv;
    for (const std::string& argument : launch.argv)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    if (posix_spawnattr_init(&attr) != 0)
        return WINEXEC_OUT_OF_RESOURCES;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attr);
        return WINEXEC_OUT_OF_RESOURCES;
    }
    // A clean signal state: nothing blocked, nothing ignored that the caller happened to ignore.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    sigdelset(&defaults, SIGKILL);
    sigdelset(&defaults, SIGSTOP);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Only standard input, output and error pass on: no lock, socket or file of ours.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, launch.executable.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (error != 0)
        return CodeForErrno(error);
    StartReaper(pid);
    return kStarted;
}

} // namespace

UINT WinExec(LPCSTR commandLine, UINT showCmd)
{
    if (commandLine == nullptr)
        return WINEXEC_FILE_NOT_FOUND;
    const std::vector<ProgramSplit> candidates = toolkit::system::ProgramCandidates(commandLine);
    const std::optional<FoundProgram> found = FindProgram(candidates);
    if (!found)
        return NotFoundCode(candidates);

    const std::vector<std::string> arguments = toolkit::system::SplitArguments(found->arguments);
    Launch launch;
    const bool native = IsExecutableFile(found->path) && LooksNative(found->path);
    if (HasWindowsExtension(found->path) && !native) {
        const std::optional<std::string> wine = FindOnSearchPath("wine", false);
        if (!wine)
            return WINEXEC_BAD_FORMAT;
        launch.executable = *wine;
        launch.argv = {"wine"};
        // wine runs .exe and .com files by their POSIX path; a batch file needs its start command.
        if (EqualsIgnoringCase(Extension(found->path), "bat"))
            launch.argv.insert(launch.argv.end(), {"start", "/unix"});
        launch.argv.push_back(found->path);
    } else {
        launch.executable = found->path;
        launch.argv = {found->path};
    }
    launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
    return Spawn(launch);
}
