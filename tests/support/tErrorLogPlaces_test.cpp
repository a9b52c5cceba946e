// tErrorLog's places: where the usual log file cannot be written the text goes to the temporary
// folders in turn, and no file is written that is a link, a pipe, another user's or another file's
// second name; a failed write is reported. Every folder is in a scratch folder of the test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/tErrorLog.h"
#include "tests/fixtures/child_process.h"
#include "tests/support/support_test_util.h"

namespace {

namespace fs = std::filesystem;
using support_test::SupportTest;

std::string OwnName() { return "Errors-" + std::to_string(geteuid()) + ".log"; }

TEST(ErrorLogPath, TheFallbacksAreTmpdirThenTmpEachWithTheUsersOwnName)
{
    struct Case {
        const char* tmpdir;
        std::vector<std::string> expected;
    };
    const std::string longFolder = "/" + std::string(400, 'x');
    const Case cases[] = {
        {"/var/tmp", {"/var/tmp/Errors.log", "/var/tmp/Errors-42.log", "/tmp/Errors.log", "/tmp/Errors-42.log"}},
        {"/var/tmp/", {"/var/tmp/Errors.log", "/var/tmp/Errors-42.log", "/tmp/Errors.log", "/tmp/Errors-42.log"}},
        {nullptr, {"/tmp/Errors.log", "/tmp/Errors-42.log", "", ""}},
        {"", {"/tmp/Errors.log", "/tmp/Errors-42.log", "", ""}},
        {"relative", {"/tmp/Errors.log", "/tmp/Errors-42.log", "", ""}},
        {longFolder.c_str(), {"/tmp/Errors.log", "/tmp/Errors-42.log", "", ""}},
    };
    for (const Case& c : cases) {
        char paths[tErrorLog::kFallbackCount][tErrorLog::kPathSize];
        std::memset(paths, '#', sizeof paths);
        tErrorLog::ComposeFallbackLogPaths(paths, c.tmpdir, "/tmp", 42);
        std::vector<std::string> got(std::begin(paths), std::end(paths));
        EXPECT_EQ(got, c.expected) << (c.tmpdir ? c.tmpdir : "(unset)");
    }
    char atStart[tErrorLog::kFallbackCount][tErrorLog::kPathSize];
    tErrorLog::ComposeFallbackLogPaths(atStart, std::getenv("TMPDIR"), "/tmp", geteuid());
    for (std::size_t i = 0; i < tErrorLog::kFallbackCount; ++i)
        EXPECT_STREQ(tErrorLog::s_FallbackLogPaths[i], atStart[i]) << "composed at start, place " << i;
}

// Lets other users pass through the folders above `path` while it lives (the search permission only,
// no listing): a test process's own folders are its owner's alone. Their modes come back after.
class PassableFolders {
public:
    explicit PassableFolders(const fs::path& path)
    {
        for (fs::path folder = path.parent_path(); folder != folder.root_path(); folder = folder.parent_path()) {
            struct stat st = {};
            if (stat(folder.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) == 0 &&
                chmod(folder.c_str(), (st.st_mode & 07777) | S_IXOTH) == 0)
                m_Changed.emplace_back(folder, st.st_mode & 07777);
        }
    }
    ~PassableFolders()
    {
        for (const auto& [folder, mode] : m_Changed)
            chmod(folder.c_str(), mode);
    }
    PassableFolders(const PassableFolders&) = delete;
    PassableFolders& operator=(const PassableFolders&) = delete;

private:
    std::vector<std::pair<fs::path, mode_t>> m_Changed;
};

class ErrorLogPlaces : public SupportTest {
protected:
    std::string Tmpdir(const std::string& name) const { return m_Dir / ("tmpdir/" + name); }
    std::string Tmp(const std::string& name) const { return m_Dir / ("tmp/" + name); }
    // Where the text went: the one place of the five that holds it.
    std::string PlaceOf(const std::string& text) const
    {
        for (const std::string& path :
             {LogPath(), Tmpdir("Errors.log"), Tmpdir(OwnName()), Tmp("Errors.log"), Tmp(OwnName())}) {
            if (fs::is_regular_file(fs::symlink_status(path)) && fixtures::ReadTextFile(path) == text + "\n")
                return path;
        }
        return "nowhere";
    }
};

// A log path that cannot be opened (a read-only medium as the current folder, a missing folder):
// the same text goes to Errors.log in the temporary folder, each message replacing the last there
// too; the usual path is tried first every time, so it is used again once it can be written.
TEST_F(ErrorLogPlaces, AnUnwritableLogPathSendsTheTextToTheTemporaryFolder)
{
    std::snprintf(tErrorLog::s_LogPath, sizeof tErrorLog::s_LogPath, "%s", (m_Dir / "medium/Errors.log").c_str());
    tErrorLog::LogPrintf("kept %d", 1);
    EXPECT_EQ(m_DebugOutput, std::vector<std::string>{"kept 1"});
    EXPECT_EQ(FallbackText(), "kept 1\n");
    tErrorLog::LogWrite("kept too", FALSE);
    EXPECT_EQ(m_DebugOutput.size(), 1u);
    EXPECT_EQ(FallbackText(), "kept too\n");

    fs::create_directory(m_Dir / "medium");
    tErrorLog::LogWrite("back home", FALSE);
    EXPECT_EQ(fixtures::ReadTextFile(m_Dir / "medium/Errors.log"), "back home\n");
    EXPECT_EQ(FallbackText(), "kept too\n");
}

// A TMPDIR that names a folder that does not exist: the system's temporary folder takes the text.
TEST_F(ErrorLogPlaces, AMissingTmpdirGoesOnToTmp)
{
    std::snprintf(tErrorLog::s_LogPath, sizeof tErrorLog::s_LogPath, "%s", (m_Dir / "medium/Errors.log").c_str());
    tErrorLog::ComposeFallbackLogPaths(tErrorLog::s_FallbackLogPaths, (m_Dir / "gone").c_str(), (m_Dir / "tmp").c_str(),
                                       geteuid());
    tErrorLog::LogWrite("still kept", FALSE);
    EXPECT_EQ(PlaceOf("still kept"), Tmp("Errors.log"));
}

// What others may plant under the names in a folder they can write, as the user's own files or
// not: each is left as it was, and the text goes to the next place.
TEST_F(ErrorLogPlaces, PlantedNamesArePassedOverAndLeftAsTheyWere)
{
    const std::string precious = m_Dir / "precious.txt";
    struct Case {
        const char* what;
        std::vector<std::string> planted;              // the names taken
        std::function<void(const std::string&)> plant; // makes one
        std::string expectedPlace;
    };
    const auto linkToPrecious = [&](const std::string& at) { fs::create_symlink(precious, at); };
    const auto danglingLink = [&](const std::string& at) { fs::create_symlink(m_Dir / "made-through-a-link", at); };
    const auto secondName = [&](const std::string& at) { fs::create_hard_link(precious, at); };
    const auto pipe = [&](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); };
    const Case cases[] = {
        {"the log path a link to a file of the user's", {LogPath()}, linkToPrecious, Tmpdir("Errors.log")},
        {"the log path a dangling link", {LogPath()}, danglingLink, Tmpdir("Errors.log")},
        {"a link to a file of the user's", {Tmpdir("Errors.log")}, linkToPrecious, Tmpdir(OwnName())},
        {"a dangling link", {Tmpdir("Errors.log")}, danglingLink, Tmpdir(OwnName())},
        {"a second name of a file of the user's", {Tmpdir("Errors.log")}, secondName, Tmpdir(OwnName())},
        {"a pipe nobody reads", {Tmpdir("Errors.log")}, pipe, Tmpdir(OwnName())},
        {"both names in TMPDIR links", {Tmpdir("Errors.log"), Tmpdir(OwnName())}, linkToPrecious, Tmp("Errors.log")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(fixtures::WriteTextFile(precious, "precious\n"));
        // The usual place unwritable (a folder under its name) unless it is a planted one.
        if (c.planted.front() != LogPath())
            fs::create_directory(LogPath());
        for (const std::string& name : c.planted)
            c.plant(name);
        tErrorLog::LogWrite("the message", FALSE);
        EXPECT_EQ(PlaceOf("the message"), c.expectedPlace);
        EXPECT_EQ(fixtures::ReadTextFile(precious), "precious\n");
        EXPECT_FALSE(fs::exists(m_Dir / "made-through-a-link"));
        for (const std::string& path : {LogPath(), Tmpdir("Errors.log"), Tmpdir(OwnName()), Tmp("Errors.log")})
            fs::remove_all(path);
    }
}

// A new log file is the user's alone.
TEST_F(ErrorLogPlaces, ANewFileIsMadeForTheUserAlone)
{
    const mode_t savedMask = umask(0);
    tErrorLog::LogWrite("private", FALSE);
    umask(savedMask);
    struct stat st = {};
    ASSERT_EQ(stat(LogPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A regular file that cannot be written to the end (here: past the process's file size limit): the
// failure is reported on the debug output with the file's path, for each place that failed so.
TEST_F(ErrorLogPlaces, AFailedWriteIsReportedOnTheDebugOutput)
{
    struct rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit small = {2, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    tErrorLog::LogWrite("lost", TRUE);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    ASSERT_GE(m_DebugOutput.size(), 2u);
    EXPECT_EQ(m_DebugOutput[0], "*** Failed to write to log file '" + LogPath() + "' (code 1)\n");
    EXPECT_EQ(m_DebugOutput[1], "*** Failed to write to log file '" + Tmpdir("Errors.log") + "' (code 1)\n");
    EXPECT_EQ(m_DebugOutput.back(), "lost");
}

// Other users: a file under the common name that belongs to someone else is neither written nor
// emptied, and the user's own name takes the text; a link another user planted is not followed,
// even by root. Needs root (to own files as another user and to run a part as "nobody").
TEST_F(ErrorLogPlaces, AnotherUsersNamesAreLeftToThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: files of another user cannot be made otherwise";
    const struct passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr)
        GTEST_SKIP() << "no user 'nobody' on this machine";
    const uid_t otherUid = nobody->pw_uid;
    const gid_t otherGid = nobody->pw_gid;
    // Folders like /tmp: anyone may make names there, only their owner may remove them.
    fs::create_directory(LogPath());
    for (const std::string& folder : {m_Dir.Path(), m_Dir / "tmpdir", m_Dir / "tmp"})
        ASSERT_EQ(chmod(folder.c_str(), folder == m_Dir.Path() ? 0755 : 01777), 0);

    // Root's text meets a file of nobody's and a link nobody planted to a file of root's.
    const std::string rootsFile = m_Dir / "roots.txt";
    ASSERT_TRUE(fixtures::WriteTextFile(rootsFile, "root's\n"));
    ASSERT_TRUE(fixtures::WriteTextFile(Tmpdir("Errors.log"), "nobody's\n"));
    ASSERT_EQ(chown(Tmpdir("Errors.log").c_str(), otherUid, otherGid), 0);
    tErrorLog::LogWrite("root's message", FALSE);
    EXPECT_EQ(fixtures::ReadTextFile(Tmpdir("Errors.log")), "nobody's\n");
    EXPECT_EQ(PlaceOf("root's message"), Tmpdir(OwnName()));

    fs::remove(Tmpdir("Errors.log"));
    fs::remove(Tmpdir(OwnName()));
    fs::create_symlink(rootsFile, Tmpdir("Errors.log"));
    ASSERT_EQ(lchown(Tmpdir("Errors.log").c_str(), otherUid, otherGid), 0);
    tErrorLog::LogWrite("root's second message", FALSE);
    EXPECT_EQ(fixtures::ReadTextFile(rootsFile), "root's\n");
    EXPECT_EQ(PlaceOf("root's second message"), Tmpdir(OwnName()));

    // Nobody's text meets root's 0600 file under the common name: it goes to nobody's own name.
    fs::remove(Tmpdir("Errors.log"));
    ASSERT_TRUE(fixtures::WriteTextFile(Tmpdir("Errors.log"), "root's log\n"));
    ASSERT_EQ(chmod(Tmpdir("Errors.log").c_str(), 0600), 0);
    const std::string nobodysName = "Errors-" + std::to_string(otherUid) + ".log";
    const PassableFolders passable(m_Dir.Path());
    const pid_t child = fixtures::StartChild([&] {
        if (setgroups(0, nullptr) != 0 || setgid(otherGid) != 0 || setuid(otherUid) != 0)
            return 90;
        tErrorLog::ComposeFallbackLogPaths(tErrorLog::s_FallbackLogPaths, (m_Dir / "tmpdir").c_str(),
                                           (m_Dir / "tmp").c_str(), otherUid);
        tErrorLog::LogWrite("nobody's message", FALSE);
        return 0;
    });
    ASSERT_EQ(fixtures::WaitChild(child), 0);
    EXPECT_EQ(fixtures::ReadTextFile(Tmpdir("Errors.log")), "root's log\n");
    EXPECT_EQ(fixtures::ReadTextFile(Tmpdir(nobodysName)), "nobody's message\n");
    struct stat st = {};
    ASSERT_EQ(stat(Tmpdir(nobodysName).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, otherUid);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace
