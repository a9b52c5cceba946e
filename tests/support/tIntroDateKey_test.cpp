// The intro date's key: today's date stored, and a key that cannot be kept said once per run with
// the database's path, on the debug output and in the error log. Each run is a child process of its
// own, as the report is once per process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/tIntroDateKey.h"
#include "support/tRegistry.h"
#include "tests/fixtures/child_process.h"
#include "tests/support/support_test_util.h"

namespace {

using fixtures::StartChild;
using fixtures::WaitChild;
using support_test::SupportTest;

class IntroDateKey : public SupportTest {};

TEST_F(IntroDateKey, AUsableKeyTakesTodayAndSaysNothing)
{
    EXPECT_TRUE(CanOpenIntroDateKey());
    EXPECT_TRUE(WriteIntroDateToday());
    tRegistry key;
    key.SetMainKeyName(kIntroKeyName);
    DWORD year = 0;
    EXPECT_TRUE(key.ReadDword(kIntroYearValue, &year));
    EXPECT_GE(year, 2024u);
    EXPECT_TRUE(m_DebugOutput.empty());
}

// A state folder that is a file, a database that is a folder, a file that is no database: the key
// cannot be opened nor the date written, and that is said once.
TEST_F(IntroDateKey, AKeyThatCannotBeKeptIsSaidOncePerRun)
{
    fixtures::WriteTextFile(m_Dir / "plainfile", "x");
    fixtures::WriteTextFile(m_Dir / "damaged.sqlite", std::string(4096, '\x5a'));
    std::filesystem::create_directory(m_Dir / "folder.sqlite");
    const std::string paths[] = {m_Dir / "plainfile/vestibule/registry.sqlite", m_Dir / "folder.sqlite",
                                 m_Dir / "damaged.sqlite"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        fixtures::ScopedEnv env("VESTIBULE_REGISTRY", path.c_str());
        std::filesystem::remove(LogPath());
        // 0: as expected; 1: the key opened; 2: the date written; 3: not one line said.
        const pid_t child = StartChild([this] {
            if (CanOpenIntroDateKey())
                return 1;
            ReportIntroDateNotKept();
            if (WriteIntroDateToday())
                return 2;
            ReportIntroDateNotKept();
            return m_DebugOutput.size() == 1 ? 0 : 3;
        });
        EXPECT_EQ(WaitChild(child), 0);
        const std::string expected =
            "The settings file " + path + " cannot be opened or written: the intro video will play at every start\n";
        EXPECT_EQ(LogText(), expected + "\n");
    }
}

} // namespace
