// FindProgramStart: what WinExec would start for a command line, found without starting anything:
// the file, its kind (a program, a script, a Windows program), the arguments and the argument
// vector, wine for a Windows program when $PATH has it, and why nothing can start; every case asked
// both afresh and inside a PathLookupCache, which must give the same answers.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/fixtures/child_process.h"
#include "tests/fixtures/current_directory.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "toolkit/system/path_lookup_cache.h"
#include "toolkit/system/process.h"
#include "toolkit/system/program_lookup.h"

namespace {

using toolkit::system::FindProgramStart;
using toolkit::system::PathLookupCache;
using toolkit::system::ProgramStart;

void WriteFile(const std::string& path, const std::string& text, mode_t mode)
{
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

struct LookupCase {
    const char* commandLine;
    UINT failure;
    const char* path;
    const char* kind; // "native", "script", "windows", "plain" (none of these)
    std::vector<std::string> argv;
};

class ProgramLookup : public ::testing::TestWithParam<bool> {
protected:
    // Inside a look-up cache when the parameter says so, opened after the files are made.
    void Begin()
    {
        if (GetParam())
            m_Cache.emplace();
    }

private:
    std::optional<PathLookupCache> m_Cache;
};

TEST_P(ProgramLookup, TellsWhatWouldBeStartedAndWhyNot)
{
    fixtures::ScratchDir dir;
    ::mkdir((dir / "Tools").c_str(), 0755);
    ::mkdir((dir / "Tools/Sub.sh").c_str(), 0755);
    ::mkdir((dir / "bin").c_str(), 0755);
    WriteFile(dir / "Tools/Run.sh", "#!/bin/sh\n", 0755);
    WriteFile(dir / "Tools/plain.sh", "#!/bin/sh\n", 0644);
    WriteFile(dir / "Tools/bare", "echo hi\n", 0755);
    WriteFile(dir / "Tools/Setup.EXE", "MZ", 0644);
    WriteFile(dir / "Tools/old.bat", "@echo off\r\n", 0644);
    WriteFile(dir / "Tools/My Game.sh", "#!/bin/sh\n", 0755);
    WriteFile(dir / "Tools/DISC.SH;1", "#!/bin/sh\n", 0755);
    WriteFile(dir / "Tools/short", "#", 0755);
    ::symlink("Run.sh", (dir / "Tools/Link.sh").c_str());
    ::symlink("nowhere.sh", (dir / "Tools/Broken.sh").c_str());
    WriteFile(dir / "bin/wine", "#!/bin/sh\n", 0755);
    fixtures::CurrentDirectory cwd(dir.Path());
    fixtures::ScopedEnv path("PATH", dir / "bin");
    Begin();

    const std::vector<LookupCase> cases = {
        {"tools\\run.sh a \"b c\"", 0, "./Tools/Run.sh", "script", {"./Tools/Run.sh", "a", "b c"}},
        {"TOOLS\\RUN.SH a", 0, "./Tools/Run.sh", "script", {"./Tools/Run.sh", "a"}},
        {"Tools\\..\\tools\\Run.sh", 0, "./Tools/../Tools/Run.sh", "script", {"./Tools/../Tools/Run.sh"}},
        {"Tools\\plain.sh", 0, "./Tools/plain.sh", "script", {"./Tools/plain.sh"}},
        {"Tools\\bare", 0, "./Tools/bare", "plain", {"./Tools/bare"}},
        {"Tools\\short", 0, "./Tools/short", "plain", {"./Tools/short"}},
        {"Tools\\my game.sh --fast", 0, "./Tools/My Game.sh", "script", {"./Tools/My Game.sh", "--fast"}},
        {"tools\\disc.sh", 0, "./Tools/DISC.SH;1", "script", {"./Tools/DISC.SH;1"}},
        {"tools\\link.sh", 0, "./Tools/Link.sh", "script", {"./Tools/Link.sh"}},
        {"Tools\\setup /S", 0, "./Tools/Setup.EXE", "windows", {"wine", "./Tools/Setup.EXE", "/S"}},
        {"Tools\\old.bat", 0, "./Tools/old.bat", "windows", {"wine", "start", "/unix", "./Tools/old.bat"}},
        {"\\bin\\true $HOME | x", 0, "/bin/true", "native", {"/bin/true", "$HOME", "|", "x"}},
        {"\\BIN\\TRUE", 0, "/bin/true", "native", {"/bin/true"}},
        {"Tools\\gone.sh", WINEXEC_FILE_NOT_FOUND, "", "", {}},
        {"Tools\\broken.sh", WINEXEC_FILE_NOT_FOUND, "", "", {}},
        {"Tools\\sub.sh", WINEXEC_FILE_NOT_FOUND, "", "", {}},
        {"Tools\\run.sh\\x", WINEXEC_PATH_NOT_FOUND, "", "", {}},
        {"Nowhere\\gone.sh", WINEXEC_PATH_NOT_FOUND, "", "", {}},
        {"no-such-program-here e7", WINEXEC_FILE_NOT_FOUND, "", "", {}},
    };
    // Twice: inside a cache the second round is answered from what it remembers.
    for (int round = 1; round <= 2; ++round) {
        for (const LookupCase& c : cases) {
            SCOPED_TRACE(std::string(c.commandLine) + ", round " + std::to_string(round));
            const ProgramStart start = FindProgramStart(c.commandLine);
            EXPECT_EQ(start.failure, c.failure);
            EXPECT_EQ(start.path, c.path);
            const std::string kind = start.path.empty()     ? ""
                                     : start.windowsProgram ? "windows"
                                     : start.script         ? "script"
                                     : start.native         ? "native"
                                                            : "plain";
            EXPECT_EQ(kind, c.kind);
            std::vector<std::string> argv = start.argv;
            if (start.windowsProgram) {
                EXPECT_EQ(start.executablePath, start.wine);
                EXPECT_NE(start.wine.find("/bin/wine"), std::string::npos) << start.wine;
            } else if (!argv.empty()) {
                EXPECT_EQ(start.executablePath, argv[0]);
            }
            EXPECT_EQ(argv, c.argv);
        }
    }
    EXPECT_FALSE(FindProgramStart("Tools\\plain.sh").executable);
    EXPECT_TRUE(FindProgramStart("Tools\\run.sh").executable);
}

TEST_P(ProgramLookup, LooksAlongThePathForABareName)
{
    fixtures::ScratchDir dir;
    ::mkdir((dir / "Tools").c_str(), 0755);
    WriteFile(dir / "Tools/setup.exe", "MZ", 0644);
    WriteFile(dir / "Tools/bare", "echo hi\n", 0755);
    WriteFile(dir / "Tools/notes", "echo hi\n", 0644);
    fixtures::CurrentDirectory cwd(dir.Path());
    // Without wine on $PATH a Windows program is found but cannot start.
    fixtures::ScopedEnv noWine("PATH", "/nonexistent:" + dir / "Tools");
    Begin();
    const ProgramStart setup = FindProgramStart("Tools\\Setup.exe");
    EXPECT_EQ(setup.failure, static_cast<UINT>(WINEXEC_BAD_FORMAT));
    EXPECT_EQ(setup.path, "./Tools/setup.exe");
    EXPECT_TRUE(setup.windowsProgram);
    EXPECT_TRUE(setup.wine.empty());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // A bare name is looked for along $PATH, executable files only, the name's case as written.
        const ProgramStart bare = FindProgramStart("bare x");
        EXPECT_EQ(bare.failure, 0u);
        EXPECT_TRUE(bare.foundOnSearchPath);
        EXPECT_EQ(bare.path, dir / "Tools/bare");
        EXPECT_EQ(bare.arguments, std::vector<std::string>{"x"});
        EXPECT_EQ(FindProgramStart("setup").path, dir / "Tools/setup.exe"); // ".exe" added
        EXPECT_EQ(FindProgramStart("notes").failure, static_cast<UINT>(WINEXEC_FILE_NOT_FOUND));
        EXPECT_EQ(FindProgramStart("BARE").failure, static_cast<UINT>(WINEXEC_FILE_NOT_FOUND));
    }
}

// A program on a file system mounted noexec cannot run whatever its mode: told apart from a file
// that only lacks its execute bit. The mount is made in a child process with a mount namespace of
// its own, so it goes with the child; that needs root.
TEST(ProgramLookupMount, AFileOnANoExecMountIsToldApart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a file system (the test runs as uid " << ::geteuid() << ")";
    fixtures::ScratchDir dir;
    ::mkdir((dir / "medium").c_str(), 0755);
    ::mkdir((dir / "tools").c_str(), 0755);
    WriteFile(dir / "tools/plain.sh", "#!/bin/sh\n", 0644);
    constexpr int kCannotMount = 77;
    // 0: as expected; 1: the script on the mount counted as executable; 2: not told it is the mount;
    // 3: the plain file blamed on a mount.
    const pid_t child = fixtures::StartChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", (dir / "medium").c_str(), "tmpfs", MS_NOEXEC, "size=64k") != 0)
            return kCannotMount;
        WriteFile(dir / "medium/run.sh", "#!/bin/sh\n", 0755);
        fixtures::CurrentDirectory cwd(dir.Path());
        const ProgramStart onMount = FindProgramStart("medium\\run.sh");
        if (onMount.executable)
            return 1;
        if (!onMount.mountForbidsRunning)
            return 2;
        const ProgramStart plain = FindProgramStart("tools\\plain.sh");
        return plain.executable || plain.mountForbidsRunning ? 3 : 0;
    });
    const int status = fixtures::WaitChild(child);
    if (status == kCannotMount)
        GTEST_SKIP() << "a tmpfs could not be mounted in a mount namespace of the test's own";
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(AfreshAndCached, ProgramLookup, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Cached" : "Afresh"; });

} // namespace
