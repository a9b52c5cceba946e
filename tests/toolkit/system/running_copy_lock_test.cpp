// The running-copy lock without a display: a title held by another process is seen until it is
// released or its holder dies; programs started by the holder do not keep it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "tests/fixtures/platform_path.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/wait_until.h"
#include "tests/toolkit/system/system_test_support.h"
#include "toolkit/system/process.h"
#include "toolkit/system/running_copy.h"

using namespace system_test;
using fixtures::ScopedEnv;
using fixtures::ScratchDir;
using fixtures::WaitUntil;
using fixtures::WithBackslashes;
using toolkit::system::RunningCopyExists;
using toolkit::system::RunningCopyLock;
using toolkit::system::RunningCopyLockPath;

namespace {

// Lock-only detection: no display, locks in a folder of this test's own.
class RunningCopyLockTest : public ::testing::Test {
protected:
    // Members are built in order and restored in reverse. The scratch folder comes first, then
    // DISPLAY is removed so that only the lock decides. Last, XDG_RUNTIME_DIR points at the folder
    // where RunningCopyLockPath puts the lock files.
    ScratchDir m_Runtime;
    ScopedEnv m_NoDisplay{"DISPLAY", nullptr};
    ScopedEnv m_RuntimeDir{"XDG_RUNTIME_DIR", m_Runtime.Path()};
};

// A forked process that obeys one-letter commands over a pipe: 'l' take the lock, 'u' release it,
// 'q' quit. It answers each with one byte ('1' held, '0' not held, '.' done).
class LockHolder {
public:
    // toChild carries commands and toParent carries answers. If a pipe fails, m_Pid stays -1, so
    // the destructor does nothing and Send fails on the -1 descriptors and returns 0.
    explicit LockHolder(std::string title)
    {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0)
            return;
        m_Pid = fork();
        if (m_Pid == 0) {
            close(toChild[1]);
            close(toParent[0]);
            // The lock exists only in the child. 'l' replaces any earlier one, and 'u' drops it.
            std::unique_ptr<RunningCopyLock> lock;
            char command = 0;
            while (read(toChild[0], &command, 1) == 1) {
                char answer = '.';
                if (command == 'l') {
                    lock = std::make_unique<RunningCopyLock>(title.c_str());
                    answer = lock->IsHeld() ? '1' : '0';
                } else if (command == 'u') {
                    lock.reset();
                } else if (command == 'x') {
                    // Exits without writing an answer, which is why DieHoldingLock does not read
                    // one.
                    _exit(0); // dies holding the lock: no destructor runs
                } else if (command == 'q') {
                    // Breaks before the write, so 'q' is never answered; the parent's read ends
                    // when the child's exit closes its pipe end.
                    break;
                }
                if (write(toParent[1], &answer, 1) != 1)
                    break;
            }
            // Releases the lock on 'q', or when the parent closes its end and read stops returning
            // a byte.
            lock.reset();
            _exit(0);
        }
        // The parent closes the ends it does not use, so each side sees end-of-file once the other
        // side closes.
        close(toChild[0]);
        close(toParent[1]);
        m_To = toChild[1];
        m_From = toParent[0];
    }
    ~LockHolder()
    {
        if (m_Pid > 0) {
            Send('q');
            close(m_To);
            close(m_From);
            waitpid(m_Pid, nullptr, 0);
        }
    }

    // Returns 0, which no command uses as an answer, when the write or the read fails.
    char Send(char command)
    {
        char answer = 0;
        if (write(m_To, &command, 1) != 1 || read(m_From, &answer, 1) != 1)
            return 0;
        return answer;
    }
    // waitpid makes sure the child is gone before the test checks. m_Pid is set to -1 so the
    // destructor does not send 'q' to a process that has already exited.
    void DieHoldingLock()
    {
        const char command = 'x';
        (void)!write(m_To, &command, 1);
        waitpid(m_Pid, nullptr, 0);
        close(m_To);
        close(m_From);
        m_Pid = -1;
    }

private:
    pid_t m_Pid = -1;
    int m_To = -1;
    int m_From = -1;
};

// Asks from a forked process (which holds none of this process's locks) whether it sees the title.
bool SeenFromAnotherProcess(const char* title)
{
    // The forked child holds none of this process's locks, so it reports the ones this process
    // holds.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(RunningCopyExists(title) ? 1 : 0);
    int status = 0;
    waitpid(pid, &status, 0);
    // Only a normal exit with status 1 counts as seen; a crash counts as not seen.
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST_F(RunningCopyLockTest, LockHeldByAnotherProcessIsSeenUntilReleased)
{
    LockHolder holder("Moonweir");
    EXPECT_FALSE(RunningCopyExists("Moonweir"));
    ASSERT_EQ(holder.Send('l'), '1');
    EXPECT_TRUE(RunningCopyExists("Moonweir"));
    // Only the exact title matches. A longer title, another case, an empty title and null all give
    // false.
    EXPECT_FALSE(RunningCopyExists("Moonweir 2"));
    EXPECT_FALSE(RunningCopyExists("moonweir"));
    EXPECT_FALSE(RunningCopyExists(""));
    EXPECT_FALSE(RunningCopyExists(nullptr));
    holder.Send('u');
    // Releasing the lock does not remove its file, yet the file alone does not count as a running
    // copy.
    EXPECT_FALSE(RunningCopyExists("Moonweir")) << "the file is left behind, but nobody holds it";
    EXPECT_TRUE(Exists(RunningCopyLockPath("Moonweir")));
}

TEST_F(RunningCopyLockTest, LockOfAProcessThatDiedIsNotSeen)
{
    LockHolder holder("Moonweir");
    ASSERT_EQ(holder.Send('l'), '1');
    holder.DieHoldingLock();
    EXPECT_FALSE(RunningCopyExists("Moonweir"));
}

TEST_F(RunningCopyLockTest, OwnLockIsNoForeignWindowButOthersSeeIt)
{
    {
        auto first = std::make_unique<RunningCopyLock>("Moonweir");
        ASSERT_TRUE(first->IsHeld());
        // This process's own lock is not reported to itself, but a separate process sees it.
        EXPECT_FALSE(RunningCopyExists("Moonweir"));
        EXPECT_TRUE(SeenFromAnotherProcess("Moonweir"));

        // A second window of the same title in this process shares the lock.
        auto second = std::make_unique<RunningCopyLock>("Moonweir");
        EXPECT_TRUE(second->IsHeld());
        // Dropping the first object leaves the lock held by the second.
        first.reset();
        EXPECT_TRUE(SeenFromAnotherProcess("Moonweir")) << "still held by the second";
        EXPECT_FALSE(RunningCopyExists("Moonweir"));
    }
    // With both objects gone, nobody holds the lock.
    EXPECT_FALSE(SeenFromAnotherProcess("Moonweir"));
}

TEST_F(RunningCopyLockTest, SecondProcessCanNotTakeAHeldLock)
{
    RunningCopyLock mine("Moonweir");
    ASSERT_TRUE(mine.IsHeld());
    LockHolder other("Moonweir");
    // The other process's attempt must fail while this process holds the lock.
    EXPECT_EQ(other.Send('l'), '0');
    // Its failed attempt releases nothing of ours.
    other.Send('u');
    EXPECT_TRUE(SeenFromAnotherProcess("Moonweir"));
}

TEST_F(RunningCopyLockTest, ProgramsStartedByAHolderDoNotKeepTheLock)
{
    // The script marks that it started, then polls for a release file up to 200 times at 0.05 s
    // (about 10 s at most). Finally it marks that it ended.
    WriteFile(m_Runtime / "wait.sh",
              "#!/bin/sh\n"
              "touch '" +
                  (m_Runtime / "started") +
                  "'\n"
                  "i=0\n"
                  "while [ ! -e '" +
                  (m_Runtime / "release") +
                  "' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
                  "touch '" +
                  (m_Runtime / "ended") + "'\n",
              0755);
    auto lock = std::make_unique<RunningCopyLock>("Moonweir");
    ASSERT_TRUE(lock->IsHeld());
    // WinExec signals success with a value above 31; the path is passed in backslash form.
    ASSERT_GT(WinExec(WithBackslashes(m_Runtime / "wait.sh").c_str(), SW_SHOW), 31u);
    ASSERT_TRUE(WaitUntil([&] { return Exists(m_Runtime / "started"); }, kProgramWait));
    // The lock is released while the started script is still waiting.
    lock.reset();
    // The started program still runs; had it inherited the lock, the title would still be taken.
    EXPECT_FALSE(SeenFromAnotherProcess("Moonweir"));
    WriteFile(m_Runtime / "release", "");
    EXPECT_TRUE(WaitUntil([&] { return Exists(m_Runtime / "ended"); }, kProgramWait));
}

TEST_F(RunningCopyLockTest, LockFileNameStaysInTheLockFolder)
{
    // The titles include path climbing, both slash kinds, an empty title, non-ASCII text and one
    // letter.
    const char* titles[] = {"Moonweir", "../../etc/passwd", "a/b\\c", "", "Ünïcode title ✓", "x"};
    for (const char* title : titles) {
        const std::string path = RunningCopyLockPath(title);
        // Whatever the title, the folder part of the lock path must be the runtime folder.
        EXPECT_EQ(path.substr(0, path.rfind('/')), m_Runtime.Path()) << title;
    }
    EXPECT_NE(RunningCopyLockPath("a/b"), RunningCopyLockPath("a_b"))
        << "titles that read alike get files of their own";
    // A 1000-character title must still give a path shorter than 200 characters.
    EXPECT_EQ(RunningCopyLockPath(std::string(1000, 'x').c_str()).size() < 200, true);
}

TEST_F(RunningCopyLockTest, WithoutRuntimeFolderLocksLiveInAFolderOfThisUser)
{
    // With the runtime folder unset, locks go under /tmp/vestibule-<uid>/. The pid in the title
    // keeps concurrent runs apart.
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    const std::string title = "Moonweir fallback " + std::to_string(getpid());
    const std::string path = RunningCopyLockPath(title.c_str());
    EXPECT_EQ(path.rfind("/tmp/vestibule-" + std::to_string(getuid()) + "/", 0), 0u) << path;

    LockHolder holder(title);
    ASSERT_EQ(holder.Send('l'), '1');
    EXPECT_TRUE(RunningCopyExists(title.c_str()));
    holder.Send('u');
    EXPECT_FALSE(RunningCopyExists(title.c_str()));
    // The fallback file lies outside the scratch folder, so the test removes it itself.
    std::remove(path.c_str());
}

} // namespace
