// FindProgramStart: what WinExec would start for a command line, found without starting anything:
// the file, its kind (a program, a script, a Windows program), the arguments and the argument
// vector, wine for a Windows program when $PATH has it, and why nothing can start.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/current_directory.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "toolkit/system/process.h"
#include "toolkit/system/program_lookup.h"

namespace {

using toolkit::system::FindProgramStart;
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

TEST(ProgramLookup, TellsWhatWouldBeStartedAndWhyNot)
{
    fixtures::ScratchDir dir;
    ::mkdir((dir / "Tools").c_str(), 0755);
    ::mkdir((dir / "bin").c_str(), 0755);
    WriteFile(dir / "Tools/Run.sh", "#!/bin/sh\n", 0755);
    WriteFile(dir / "Tools/plain.sh", "#!/bin/sh\n", 0644);
    WriteFile(dir / "Tools/bare", "echo hi\n", 0755);
    WriteFile(dir / "Tools/Setup.EXE", "MZ", 0644);
    WriteFile(dir / "Tools/old.bat", "@echo off\r\n", 0644);
    WriteFile(dir / "bin/wine", "#!/bin/sh\n", 0755);
    fixtures::CurrentDirectory cwd(dir.Path());
    fixtures::ScopedEnv path("PATH", dir / "bin");

    const std::vector<LookupCase> cases = {
        {"tools\\run.sh a \"b c\"", 0, "./Tools/Run.sh", "script", {"./Tools/Run.sh", "a", "b c"}},
        {"Tools\\plain.sh", 0, "./Tools/plain.sh", "script", {"./Tools/plain.sh"}},
        {"Tools\\bare", 0, "./Tools/bare", "plain", {"./Tools/bare"}},
        {"Tools\\setup /S", 0, "./Tools/Setup.EXE", "windows", {"wine", "./Tools/Setup.EXE", "/S"}},
        {"Tools\\old.bat", 0, "./Tools/old.bat", "windows", {"wine", "start", "/unix", "./Tools/old.bat"}},
        {"\\bin\\true $HOME | x", 0, "/bin/true", "native", {"/bin/true", "$HOME", "|", "x"}},
        {"Tools\\gone.sh", WINEXEC_FILE_NOT_FOUND, "", "", {}},
        {"Nowhere\\gone.sh", WINEXEC_PATH_NOT_FOUND, "", "", {}},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.commandLine);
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

    // Without wine on $PATH a Windows program is found but cannot start.
    fixtures::ScopedEnv noWine("PATH", dir / "Tools");
    const ProgramStart setup = FindProgramStart("Tools\\Setup.exe");
    EXPECT_EQ(setup.failure, static_cast<UINT>(WINEXEC_BAD_FORMAT));
    EXPECT_EQ(setup.path, "./Tools/Setup.EXE");
    EXPECT_TRUE(setup.windowsProgram);
    EXPECT_TRUE(setup.wine.empty());
    // A bare name is looked for along $PATH.
    const ProgramStart bare = FindProgramStart("bare");
    EXPECT_EQ(bare.failure, 0u);
    EXPECT_TRUE(bare.foundOnSearchPath);
    EXPECT_NE(bare.path.find("/Tools/bare"), std::string::npos) << bare.path;
}

} // namespace
