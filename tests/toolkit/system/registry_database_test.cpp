// The registry's database file: where it lives, what happens when it cannot be written or is
// damaged, and sharing it between processes.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/child_process.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/text_file.h"
#include "toolkit/system/registry.h"

namespace {

using fixtures::ScopedEnv;
using fixtures::ScratchDir;
using fixtures::StartChild;
using fixtures::WaitChild;

// Opens the key below HKEY_LOCAL_MACHINE, creating it if needed, with full access. The handle goes
// to *key, and the registry's result code is returned.
LONG CreateKey(const char* path, HKEY* key)
{
    return RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key,
                          nullptr);
}

// Writes a 4-byte REG_DWORD. Returns the first failing result, and closes the key whether or not
// the write succeeded.
LONG WriteDword(const char* path, const char* name, DWORD value)
{
    HKEY key = nullptr;
    if (const LONG rc = CreateKey(path, &key); rc != ERROR_SUCCESS)
        return rc;
    const LONG rc = RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    RegCloseKey(key);
    return rc;
}

// Opens the key through CreateKey, so reading a value of a missing key also creates that key. The
// value's type is not asked for.
LONG ReadDword(const char* path, const char* name, DWORD* value)
{
    HKEY key = nullptr;
    if (const LONG rc = CreateKey(path, &key); rc != ERROR_SUCCESS)
        return rc;
    DWORD size = 4;
    const LONG rc = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return rc;
}

TEST(RegistryDatabase, PathFollowsTheEnvironment)
{
    struct Case {
        const char* explicitPath;
        const char* stateHome;
        const char* home;
        std::string expected;
    };
    // An explicit path wins, and an empty one counts as none. XDG_STATE_HOME comes next unless it
    // is empty or relative; otherwise HOME/.local/state is used.
    const std::vector<Case> cases = {
        {"/data/reg.sqlite", "/state", "/home/u", "/data/reg.sqlite"},
        {nullptr, "/state", "/home/u", "/state/vestibule/registry.sqlite"},
        {"", "/state", "/home/u", "/state/vestibule/registry.sqlite"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/state/vestibule/registry.sqlite"},
        {nullptr, "", "/home/u", "/home/u/.local/state/vestibule/registry.sqlite"},
        {nullptr, "relative/state", "/home/u", "/home/u/.local/state/vestibule/registry.sqlite"},
    };
    for (const Case& c : cases) {
        ScopedEnv a("VESTIBULE_REGISTRY", c.explicitPath);
        ScopedEnv b("XDG_STATE_HOME", c.stateHome);
        ScopedEnv h("HOME", c.home);
        EXPECT_EQ(toolkit::registry::DatabasePath(), c.expected) << (c.stateHome ? c.stateHome : "(unset)");
    }
}

TEST(RegistryDatabase, FileAndFoldersAreCreatedOnFirstWrite)
{
    ScratchDir dir;
    // No explicit path, so XDG_STATE_HOME under the scratch folder decides where the file goes.
    ScopedEnv reg("VESTIBULE_REGISTRY", nullptr);
    ScopedEnv state("XDG_STATE_HOME", (dir / "state").c_str());
    ASSERT_EQ(WriteDword("Software\\Moonweir\\IntroAnim\\1.00.000", "last_year", 2024), ERROR_SUCCESS);
    const std::filesystem::path file = dir / "state/vestibule/registry.sqlite";
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    // The folders made for it are private to the user.
    const auto perms = std::filesystem::status(dir / "state/vestibule").permissions();
    // No permission bits at all for others.
    EXPECT_EQ(perms & std::filesystem::perms::others_all, std::filesystem::perms::none);
    DWORD year = 0;
    EXPECT_EQ(ReadDword("Software\\Moonweir\\IntroAnim\\1.00.000", "last_year", &year), ERROR_SUCCESS);
    EXPECT_EQ(year, 2024u);
}

// Places where even root cannot make the database. Each gives an error result, never a crash.
TEST(RegistryDatabase, UnwritablePlacesGiveErrorResults)
{
    ScratchDir dir;
    fixtures::WriteTextFile(dir / "plainfile", "not a folder");
    std::filesystem::create_directory(dir / "adirectory");
    struct Case {
        std::string path;
        LONG expected;
    };
    // A file where a folder must be gives ERROR_PATH_NOT_FOUND, a path that names a folder gives
    // ERROR_ACCESS_DENIED, and /proc gives ERROR_FILE_NOT_FOUND.
    const std::vector<Case> cases = {
        {dir / "plainfile/vestibule/registry.sqlite", ERROR_PATH_NOT_FOUND}, // a file stands where a folder must be
        {dir / "plainfile/registry.sqlite", ERROR_PATH_NOT_FOUND},
        {dir / "adirectory", ERROR_ACCESS_DENIED},                 // the path names a folder
        {"/proc/vestibule/registry.sqlite", ERROR_FILE_NOT_FOUND}, // a file system without new folders
    };
    for (const Case& c : cases) {
        ScopedEnv reg("VESTIBULE_REGISTRY", c.path.c_str());
        // Starts as a non-null handle, so the check below shows that a failing create sets it to
        // null.
        HKEY key = reinterpret_cast<HKEY>(1);
        EXPECT_EQ(CreateKey("Software\\Test", &key), c.expected) << c.path;
        EXPECT_EQ(key, nullptr);
        // A failed read must leave the caller's 42 untouched.
        DWORD value = 42;
        EXPECT_NE(ReadDword("Software\\Test", "v", &value), ERROR_SUCCESS) << c.path;
        EXPECT_EQ(value, 42u);
        EXPECT_NE(WriteDword("Software\\Test", "v", 1), ERROR_SUCCESS) << c.path;
    }
    // No handle stays open after all the failed calls.
    EXPECT_EQ(toolkit::registry::OpenKeyCount(), 0);
}

TEST(RegistryDatabase, DamagedOrForeignFilesAreRefusedAndLeftAlone)
{
    ScratchDir dir;
    // A file of garbage, a file that is cut short after a real database header, and a valid SQLite
    // database that belongs to someone else.
    fixtures::WriteTextFile(dir / "garbage", std::string(8192, 'x'));
    {
        // The string and its zero byte begin a real database file; the 100 0xff bytes that follow
        // end the file long before a database would.
        std::string header = "SQLite format 3";
        header.push_back('\0');
        header += std::string(100, '\xff');
        fixtures::WriteTextFile(dir / "cut", header);
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "foreign").c_str(), &db), SQLITE_OK);
        // A valid database of its own, with a one-column table "keys" holding one row.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE keys(x); INSERT INTO keys VALUES(1);", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    for (const char* name : {"garbage", "cut", "foreign"}) {
        const std::string path = dir / name;
        // Kept so that the end of the loop can show not one byte was changed.
        const std::string before = fixtures::ReadTextFile(path);
        ScopedEnv reg("VESTIBULE_REGISTRY", path.c_str());
        HKEY key = reinterpret_cast<HKEY>(1);
        const LONG rc = CreateKey("Software\\Test", &key);
        EXPECT_NE(rc, ERROR_SUCCESS) << name;
        EXPECT_EQ(key, nullptr) << name;
        EXPECT_NE(WriteDword("Software\\Test", "v", 1), ERROR_SUCCESS) << name;
        DWORD value = 42;
        EXPECT_NE(ReadDword("Software\\Test", "v", &value), ERROR_SUCCESS) << name;
        EXPECT_EQ(value, 42u);
        EXPECT_EQ(fixtures::ReadTextFile(path), before) << name << ": the file was changed";
    }
    EXPECT_EQ(toolkit::registry::OpenKeyCount(), 0);
}

TEST(RegistryDatabase, ValuesSurviveTheProcess)
{
    ScratchDir dir;
    const std::string path = dir / "registry.sqlite";
    ScopedEnv reg("VESTIBULE_REGISTRY", path.c_str());
    // The child writes and exits; the parent then reads the value back from the same file.
    const pid_t writer = StartChild(
        [] { return WriteDword("Software\\Moonweir\\IntroAnim\\1.00.000", "last_day", 17) == ERROR_SUCCESS ? 0 : 1; });
    ASSERT_EQ(WaitChild(writer), 0);
    DWORD day = 0;
    // The path and the value name differ in case from the ones written, so both are matched
    // without regard to case.
    ASSERT_EQ(ReadDword("software\\moonweir\\introanim\\1.00.000", "LAST_DAY", &day), ERROR_SUCCESS);
    EXPECT_EQ(day, 17u);
}

TEST(RegistryDatabase, TwoProcessesWritingAtOnceLoseNothing)
{
    ScratchDir dir;
    const std::string path = dir / "registry.sqlite";
    ScopedEnv reg("VESTIBULE_REGISTRY", path.c_str());
    constexpr int kWrites = 40;
    // Both start on a missing database, so they also race to set it up.
    std::vector<pid_t> writers;
    for (int process = 0; process < 2; ++process) {
        writers.push_back(StartChild([process] {
            for (int i = 0; i < kWrites; ++i) {
                // i % 5 spreads the writes over five keys shared by both processes. The names
                // differ, so p1_7 holds 1 * 1000 + 7 = 1007.
                const std::string key = "Software\\Race\\" + std::to_string(i % 5);
                const std::string name = "p" + std::to_string(process) + "_" + std::to_string(i);
                // The child stops at its first failed write and exits with 1.
                if (WriteDword(key.c_str(), name.c_str(), static_cast<DWORD>(process * 1000 + i)) != ERROR_SUCCESS)
                    return 1;
            }
            return 0;
        }));
    }
    for (pid_t writer : writers)
        EXPECT_EQ(WaitChild(writer), 0);
    // All 80 values, 40 from each process, must be there with their own numbers.
    for (int process = 0; process < 2; ++process) {
        for (int i = 0; i < kWrites; ++i) {
            const std::string key = "Software\\Race\\" + std::to_string(i % 5);
            const std::string name = "p" + std::to_string(process) + "_" + std::to_string(i);
            DWORD value = 0;
            ASSERT_EQ(ReadDword(key.c_str(), name.c_str(), &value), ERROR_SUCCESS) << name;
            EXPECT_EQ(value, static_cast<DWORD>(process * 1000 + i));
        }
    }
}

// Several processes that find no database all set it up at once: each one's first write lands.
// Released together by one pipe so that their set-ups overlap; several rounds, each on a new file.
TEST(RegistryDatabase, ProcessesSettingUpANewDatabaseAtOnceAllSucceed)
{
    ScratchDir dir;
    constexpr int kProcesses = 6;
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        // A new file each round, so every round begins with no database.
        const std::string path = dir / ("round" + std::to_string(round) + ".sqlite");
        ScopedEnv reg("VESTIBULE_REGISTRY", path.c_str());
        // Each child closes its copy of the write end. Its read then blocks until the parent
        // closes the last one, and end of file returns 0; a negative result is an error and gives
        // 2.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> writers;
        for (int process = 0; process < kProcesses; ++process) {
            writers.push_back(StartChild([&gate, process] {
                ::close(gate[1]);
                char go = 0;
                if (::read(gate[0], &go, 1) < 0)
                    return 2;
                const std::string name = "first" + std::to_string(process);
                return WriteDword("Software\\Race", name.c_str(), static_cast<DWORD>(process)) == ERROR_SUCCESS ? 0 : 1;
            }));
        }
        ::close(gate[0]);
        ::close(gate[1]); // end of file releases every writer at once
        for (pid_t writer : writers)
            EXPECT_EQ(WaitChild(writer), 0) << "round " << round;
        for (int process = 0; process < kProcesses; ++process) {
            const std::string name = "first" + std::to_string(process);
            // Starts at 99, which no process writes, so a read that leaves it untouched shows up.
            DWORD value = 99;
            EXPECT_EQ(ReadDword("Software\\Race", name.c_str(), &value), ERROR_SUCCESS)
                << "round " << round << " " << name;
            EXPECT_EQ(value, static_cast<DWORD>(process));
        }
    }
}

} // namespace
