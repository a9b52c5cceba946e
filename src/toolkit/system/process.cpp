// WinExec: the program a command line names, started in a session of its own and never waited for.
#include "toolkit/system/process.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/system/process_testing.h"
#include "toolkit/system/program_lookup.h"

extern char** environ;

namespace {

std::atomic<unsigned> g_StartedPrograms{0};

// What WinExec returns on success; any value above 31 means success.
constexpr UINT kStarted = 33;

UINT CodeForErrno(int error)
{
    switch (error) {
    case ENOENT: return WINEXEC_FILE_NOT_FOUND;
    case ENOTDIR: return WINEXEC_PATH_NOT_FOUND;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
    case EMFILE:
    case ENFILE: return WINEXEC_OUT_OF_RESOURCES;
    default: return WINEXEC_BAD_FORMAT;
    }
}

// Collects the exit status of one started program so that it leaves no zombie.
void* ReapChild(void* argument)
{
    const pid_t pid = static_cast<pid_t>(reinterpret_cast<std::intptr_t>(argument));
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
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

// Only standard input, output and error pass on to the program: no lock, socket or file of ours.
void CloseAllButStandard(posix_spawn_file_actions_t& actions)
{
#if __GLIBC_PREREQ(2, 34)
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#else
    // An older C library (Debian 11's, which builds the portable folder) cannot close a range: each
    // descriptor open now is closed by name. One closed meanwhile by another thread is no error
    // (posix_spawn reports only descriptors out of range).
    DIR* open = opendir("/proc/self/fd");
    if (open == nullptr)
        return;
    while (const dirent* entry = readdir(open)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && fd >= 3 && fd != dirfd(open))
            posix_spawn_file_actions_addclose(&actions, static_cast<int>(fd));
    }
    closedir(open);
#endif
}

// Starts the program in a session of its own. posix_spawn reports a failed exec synchronously.
UINT Spawn(const std::string& executable, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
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
    CloseAllButStandard(actions);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, executable.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (error != 0)
        return CodeForErrno(error);
    StartReaper(pid);
    ++g_StartedPrograms;
    return kStarted;
}

} // namespace

unsigned toolkit::system::StartedProgramCount() { return g_StartedPrograms; }

UINT WinExec(LPCSTR commandLine, UINT showCmd)
{
    if (commandLine == nullptr)
        return WINEXEC_FILE_NOT_FOUND;
    const toolkit::system::ProgramStart start = toolkit::system::FindProgramStart(commandLine);
    if (start.failure != 0)
        return start.failure;
    return Spawn(start.executablePath, start.argv);
}
