// WinExec: the started program's arguments, folder and environment, programs found without regard
// to case, shell characters never interpreted, no waiting and no zombies, Windows programs via wine.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/current_directory.h"
#include "tests/fixtures/platform_path.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/wait_until.h"
#include "tests/toolkit/system/system_test_support.h"
#include "toolkit/system/process.h"

using namespace system_test;
using fixtures::CurrentDirectory;
using fixtures::ScopedEnv;
using fixtures::ScratchDir;
using fixtures::WaitUntil;
using fixtures::WithBackslashes;

namespace {

// A script that writes each of its arguments on a line of its own to `output` (written whole,
// then renamed, so that a reader never sees half of it).
std::string ArgumentWriter(const std::string& output)
{
    return "#!/bin/sh\n"
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
           output +
           ".part'\n"
           "mv '" +
           output + ".part' '" + output + "'\n";
}

class WinExecTest : public ::testing::Test {
protected:
    void SetUp() override { m_Here.emplace(m_Folder.Path()); }
    void TearDown() override { m_Here.reset(); }

    // Writes an argument-writing program at `relativePath`; its output goes to out-<tag>.txt.
    std::string AddProgram(const std::string& relativePath, const std::string& tag, mode_t mode = 0755)
    {
        const std::string output = m_Folder / ("out-" + tag + ".txt");
        WriteFile(m_Folder / relativePath, ArgumentWriter(output), mode);
        return output;
    }

    // Waits for the program's output and returns its arguments; fails the test when none comes.
    std::vector<std::string> ArgumentsWritten(const std::string& output)
    {
        EXPECT_TRUE(WaitUntil([&] { return Exists(output); }, kProgramWait)) << "no output at " << output;
        return ReadLines(output);
    }

    ScratchDir m_Folder;
    std::optional<CurrentDirectory> m_Here;
};

struct ArgumentsCase {
    const char* arguments;
    std::vector<std::string> expected;
};

const ArgumentsCase kArgumentCases[] = {
    {"", {}},
    {" a b c", {"a", "b", "c"}},
    {" \"two words\" x", {"two words", "x"}},
    {" a\\\"b c\\\\d", {"a\"b", "c\\\\d"}},
    {" \"\" \"end\\\\\"", {"", "end\\"}},
    {" 'single' it's", {"'single'", "it's"}},
};

TEST_F(WinExecTest, ProgramGetsExactlyTheArgumentsOfTheCommandLine)
{
    int index = 0;
    for (const ArgumentsCase& c : kArgumentCases) {
        const std::string tag = std::to_string(index++);
        const std::string output = AddProgram("tools/args" + tag + ".sh", tag);
        const std::string command = "tools\\args" + tag + ".sh" + c.arguments;
        EXPECT_GT(WinExec(command.c_str(), SW_SHOW), 31u) << command;
        EXPECT_EQ(ArgumentsWritten(output), c.expected) << command;
    }
}

TEST_F(WinExecTest, FolderWithBlankRunsTheProgramInsideWhenTheFirstWordIsNoProgram)
{
    const std::string output = AddProgram("my dir/run.sh", "run");
    EXPECT_GT(WinExec("my dir\\run.sh x y", SW_SHOW), 31u);
    EXPECT_EQ(ArgumentsWritten(output), (std::vector<std::string>{"x", "y"}));
}

TEST_F(WinExecTest, FolderWithBlankRunsTheFirstWordWhenItIsAProgram)
{
    const std::string runOutput = AddProgram("my dir/run.sh", "run");
    const std::string myOutput = AddProgram("my", "my");
    EXPECT_GT(WinExec("my dir\\run.sh x", SW_SHOW), 31u);
    EXPECT_EQ(ArgumentsWritten(myOutput), (std::vector<std::string>{"dir\\run.sh", "x"}));
    EXPECT_FALSE(Exists(runOutput));
}

TEST_F(WinExecTest, QuotedProgramNameIsTakenWhole)
{
    const std::string runOutput = AddProgram("my dir/run.sh", "run");
    const std::string myOutput = AddProgram("my", "my");
    EXPECT_GT(WinExec("\"my dir\\run.sh\" \"a b\" c", SW_SHOW), 31u);
    EXPECT_EQ(ArgumentsWritten(runOutput), (std::vector<std::string>{"a b", "c"}));
    EXPECT_FALSE(Exists(myOutput));
}

TEST_F(WinExecTest, NameWithoutExtensionAlsoTriesExe)
{
    // "setup" names nothing; "setup.exe" is an executable script, so it runs natively.
    const std::string output = AddProgram("Disk 1/setup.exe", "setup");
    EXPECT_GT(WinExec("disk 1\\setup /quiet", SW_SHOW), 31u);
    EXPECT_EQ(ArgumentsWritten(output), (std::vector<std::string>{"/quiet"}));
}

TEST_F(WinExecTest, LeadingBackslashMeansTheRoot)
{
    const std::string output = AddProgram("bin/script.sh", "root");
    const std::string command = WithBackslashes(m_Folder.Path()) + "\\bin\\script.sh from-root";
    ASSERT_EQ(command.front(), '\\');
    CurrentDirectory elsewhere("/");
    EXPECT_GT(WinExec(command.c_str(), SW_SHOW), 31u);
    EXPECT_EQ(ArgumentsWritten(output), (std::vector<std::string>{"from-root"}));
}

TEST_F(WinExecTest, ProgramPathIsFoundWithoutRegardToCase)
{
    const std::string flat = AddProgram("SCRIPT.SH", "flat");
    const std::string nested = AddProgram("MyDir/Sub/SCRIPT.SH", "nested");
    EXPECT_GT(WinExec("script.sh 1", SW_SHOW), 31u);
    EXPECT_EQ(ArgumentsWritten(flat), (std::vector<std::string>{"1"}));
    EXPECT_GT(WinExec("MYDIR\\sub\\Script.sh 2", SW_SHOW), 31u);
    EXPECT_EQ(ArgumentsWritten(nested), (std::vector<std::string>{"2"}));
}

struct FailureCase {
    const char* commandLine;
    UINT expected;
};

TEST_F(WinExecTest, ProgramThatCanNotStartIsReportedAndNothingRuns)
{
    // A file that isn't executable, and an executable text without "#!" (never handed to a shell).
    const std::string plain = AddProgram("plain.sh", "plain", 0644);
    WriteFile(m_Folder / "noshebang", "echo ran > '" + (m_Folder / "noshebang-ran") + "'\n", 0755);
    WriteFile(m_Folder / "folder/keep", "");

    const FailureCase cases[] = {
        {"missing.sh a b", WINEXEC_FILE_NOT_FOUND},
        {"folder\\missing.sh", WINEXEC_FILE_NOT_FOUND},
        {"nofolder\\missing.sh", WINEXEC_PATH_NOT_FOUND},
        {"folder", WINEXEC_FILE_NOT_FOUND}, // a folder is no program
        {"plain.sh x", WINEXEC_BAD_FORMAT},
        {"noshebang", WINEXEC_BAD_FORMAT},
        {"", WINEXEC_FILE_NOT_FOUND},
        {"   ", WINEXEC_FILE_NOT_FOUND},
    };
    for (const FailureCase& c : cases)
        EXPECT_EQ(WinExec(c.commandLine, SW_SHOW), c.expected) << c.commandLine;
    EXPECT_EQ(WinExec(nullptr, SW_SHOW), WINEXEC_FILE_NOT_FOUND);

    // Nothing started: give a wrongly started program the time to show itself.
    const std::string marker = AddProgram("marker.sh", "marker");
    ASSERT_GT(WinExec("marker.sh", SW_SHOW), 31u);
    ArgumentsWritten(marker);
    EXPECT_FALSE(Exists(plain));
    EXPECT_FALSE(Exists(m_Folder / "noshebang-ran"));
}

TEST_F(WinExecTest, ShellCharactersAreNeverInterpreted)
{
    const std::string output = AddProgram("echo.sh", "echo");
    const struct {
        const char* arguments;
        std::vector<std::string> expected;
        const char* mustNotExist;
    } cases[] = {
        {"; touch made1", {";", "touch", "made1"}, "made1"},
        {"$(touch made2)", {"$(touch", "made2)"}, "made2)"},
        {"`touch made3`", {"`touch", "made3`"}, "made3`"},
        {"| touch made4", {"|", "touch", "made4"}, "made4"},
        {"&& touch made5 &", {"&&", "touch", "made5", "&"}, "made5"},
        {"> made6", {">", "made6"}, "made6"},
        {"$HOME ${PATH} *", {"$HOME", "${PATH}", "*"}, nullptr},
    };
    for (const auto& c : cases) {
        std::remove(output.c_str());
        const std::string command = std::string("echo.sh ") + c.arguments;
        ASSERT_GT(WinExec(command.c_str(), SW_SHOW), 31u) << command;
        EXPECT_EQ(ArgumentsWritten(output), c.expected) << command;
        if (c.mustNotExist != nullptr) {
            EXPECT_FALSE(Exists(m_Folder / c.mustNotExist)) << command;
            EXPECT_FALSE(Exists(m_Folder / "made")) << command;
        }
    }
    // A shell character in the program part names a file like any other.
    EXPECT_EQ(WinExec("echo.sh;touch made7", SW_SHOW), WINEXEC_FILE_NOT_FOUND);
    EXPECT_FALSE(Exists(m_Folder / "made7"));
}

// The state letter of a process from /proc (R, S, Z ...); 0 when the process is gone.
char ProcessState(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

// Session id of a process from /proc; -1 when it is gone.
long ProcessSession(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string state;
    long ppid = 0, pgrp = 0, session = -1;
    fields >> state >> ppid >> pgrp >> session;
    return session;
}

TEST_F(WinExecTest, LongRunningProgramIsNotWaitedForAndLeavesNoZombie)
{
    // Runs until the test releases it (at most about ten seconds), then marks that it finished.
    WriteFile(m_Folder / "long.sh",
              "#!/bin/sh\n"
              "echo $$ > pid.part && mv pid.part pid\n"
              "i=0\n"
              "while [ ! -e release ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
              "touch finished\n",
              0755);
    ASSERT_GT(WinExec("long.sh", SW_SHOW), 31u);
    // Had the call waited, the program would have finished by now.
    EXPECT_FALSE(Exists(m_Folder / "finished"));
    ASSERT_TRUE(WaitUntil([&] { return Exists(m_Folder / "pid"); }, kProgramWait));
    const pid_t pid = static_cast<pid_t>(std::stol(ReadLines(m_Folder / "pid").at(0)));

    const char running = ProcessState(pid);
    EXPECT_TRUE(running != 0 && running != 'Z') << "state " << running;
    EXPECT_EQ(ProcessSession(pid), pid) << "the program leads a session of its own";
    EXPECT_FALSE(Exists(m_Folder / "finished"));

    WriteFile(m_Folder / "release", "");
    ASSERT_TRUE(WaitUntil([&] { return Exists(m_Folder / "finished"); }, kProgramWait));
    // Once it has ended its entry goes away: nobody leaves it a zombie.
    EXPECT_TRUE(WaitUntil([&] { return ProcessState(pid) == 0; }, std::chrono::seconds(5)))
        << "state after exit: " << ProcessState(pid);
}

TEST_F(WinExecTest, ProgramInheritsDirectoryAndEnvironmentButNoOtherDescriptors)
{
    ScopedEnv variable("VESTIBULE_WINEXEC_PROBE", std::string("probe value"));
    const int leaked = open("/dev/null", O_RDONLY); // no close-on-exec on purpose
    ASSERT_GE(leaked, 3);
    const std::string output = m_Folder / "inherited.txt";
    WriteFile(m_Folder / "probe.sh",
              "#!/bin/sh\n"
              "{ pwd; printf '%s\\n' \"$VESTIBULE_WINEXEC_PROBE\";\n"
              "  if [ -e /proc/$$/fd/" +
                  std::to_string(leaked) +
                  " ]; then echo open; else echo closed; fi;\n"
                  "} > '" +
                  output + ".part' && mv '" + output + ".part' '" + output + "'\n",
              0755);
    EXPECT_GT(WinExec("probe.sh", SW_SHOW), 31u);
    close(leaked);
    EXPECT_EQ(ArgumentsWritten(output), (std::vector<std::string>{m_Folder.Path(), "probe value", "closed"}));
}

TEST_F(WinExecTest, WindowsProgramsGoThroughWine)
{
    // A stand-in for wine on $PATH writes the arguments it is given.
    const std::string wineOutput = m_Folder / "out-wine.txt";
    WriteFile(m_Folder / "fakebin/wine", ArgumentWriter(wineOutput), 0755);
    WriteFile(m_Folder / "Games/Setup.EXE", "MZ not really a program", 0644);
    WriteFile(m_Folder / "Games/install.bat", "@echo off\r\n", 0644);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";

    {
        ScopedEnv withWine("PATH", m_Folder / "fakebin" + ":" + path);
        EXPECT_GT(WinExec("games\\setup.exe /s \"C:\\x y\"", SW_SHOW), 31u);
        EXPECT_EQ(ArgumentsWritten(wineOutput), (std::vector<std::string>{"./Games/Setup.EXE", "/s", "C:\\x y"}));
        std::remove(wineOutput.c_str());
        EXPECT_GT(WinExec("games\\install.bat go", SW_SHOW), 31u);
        EXPECT_EQ(ArgumentsWritten(wineOutput),
                  (std::vector<std::string>{"start", "/unix", "./Games/install.bat", "go"}));
    }
    {
        ScopedEnv withoutWine("PATH", m_Folder / "emptybin");
        EXPECT_EQ(WinExec("games\\setup.exe", SW_SHOW), WINEXEC_BAD_FORMAT);
    }
}

} // namespace
