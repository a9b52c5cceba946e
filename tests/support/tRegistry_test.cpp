// tRegistry: one key, opened for every read and write and closed again at once.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "support/tIntroDateKey.h"
#include "support/tRegistry.h"
#include "tests/fixtures/child_process.h"
#include "tests/support/support_test_util.h"
#include "toolkit/system/registry.h"

namespace {

using fixtures::StartChild;
using fixtures::WaitChild;
using fixtures::WriteTextFile;
using support_test::SupportTest;

// The key the program keeps its one date in.
constexpr const char* kKey = kIntroKeyName;

// Lets tests see whether the object holds a key.
class tInspectableRegistry : public tRegistry {
public:
    // Exposes tRegistry's handle and key name so tests can check that no handle stays held after
    // each call.
    HKEY Key() const { return m_hKey; }
    const char* Name() const { return m_MainKeyName; }
};

// Writes a raw value below HKEY_LOCAL_MACHINE\kKey.
void SetRaw(const char* name, DWORD type, const void* bytes, DWORD size)
{
    HKEY key = nullptr;
    // Goes straight to the registry API instead of through tRegistry, so tests can plant value
    // types and sizes that tRegistry itself would not write. A failed ASSERT here ends only this
    // helper, not the calling test.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(bytes), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

class RegistryKey : public SupportTest {
protected:
    void TearDown() override
    {
        // Every test must end with no key open, as counted by the toolkit's registry layer; the
        // check runs before the base TearDown.
        EXPECT_EQ(toolkit::registry::OpenKeyCount(), 0) << "a key was left open";
        SupportTest::TearDown();
    }
};

TEST_F(RegistryKey, WritingToAMissingKeyCreatesThePathAndTheValue)
{
    tInspectableRegistry registry;
    registry.SetMainKeyName(kKey);
    EXPECT_TRUE(registry.WriteDword(kIntroDayValue, 24));
    EXPECT_TRUE(registry.WriteDword(kIntroMonthValue, 12));
    EXPECT_TRUE(registry.WriteDword(kIntroYearValue, 2023));
    // Each of the three writes opened the missing key, creating its path, and closed it again, so
    // no handle is held afterwards.
    EXPECT_EQ(registry.Key(), nullptr);
    EXPECT_EQ(toolkit::registry::OpenKeyCount(), 0);

    HKEY key = nullptr;
    // Reads through the raw API to show the value was stored with type REG_DWORD, not merely
    // readable through tRegistry.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0, value = 0, size = 4;
    ASSERT_EQ(RegQueryValueEx(key, kIntroYearValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 2023u);
    RegCloseKey(key);

    tRegistry reader;
    reader.SetMainKeyName(kKey);
    DWORD day = 0, month = 0;
    EXPECT_TRUE(reader.ReadDword(kIntroDayValue, &day));
    EXPECT_TRUE(reader.ReadDword("LAST_MONTH", &month));
    EXPECT_EQ(day, 24u);
    EXPECT_EQ(month, 12u);
    EXPECT_TRUE(m_DebugOutput.empty());
    // A successful run writes nothing to the log or to the debug output.
    EXPECT_FALSE(std::filesystem::exists(LogPath())); // nothing to report in normal use
}

TEST_F(RegistryKey, ReadDwordTakesAnyValueOfAtMostFourBytes)
{
    struct Case {
        const char* name;
        DWORD type;
        std::string bytes;
        bool readable;
        DWORD expected; // when readable, from a variable that held 0xEEEEEEEE
    };
    // The value's type is ignored. The bytes fill the variable from its lowest byte up, and bytes
    // not covered keep what the variable held: "ab\0" gives 61 62 00 and leaves the top byte 0xEE,
    // hence 0xEE006261. A value of more than four bytes fails and leaves the variable as it was.
    const Case cases[] = {
        {"binary4", REG_BINARY, std::string("\x01\x02\x03\x04", 4), true, 0x04030201},
        {"string3", REG_SZ, std::string("ab\0", 3), true, 0xEE006261},
        {"string2", REG_SZ, std::string("a\0", 2), true, 0xEEEE0061},
        {"string4", REG_SZ, std::string("abc\0", 4), true, 0x00636261},
        {"string5", REG_SZ, std::string("abcd\0", 5), false, 0},
        {"binary8", REG_BINARY, std::string(8, '\x7f'), false, 0},
    };
    for (const Case& c : cases)
        SetRaw(c.name, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));

    tInspectableRegistry registry;
    registry.SetMainKeyName(kKey);
    for (const Case& c : cases) {
        DWORD value = 0xEEEEEEEE;
        EXPECT_EQ(registry.ReadDword(c.name, &value), c.readable ? TRUE : FALSE) << c.name;
        EXPECT_EQ(value, c.readable ? c.expected : 0xEEEEEEEEu) << c.name;
        // Each read also leaves no handle held.
        EXPECT_EQ(registry.Key(), nullptr) << c.name;
    }
}

TEST_F(RegistryKey, MissingValuesFailAndLeaveTheVariable)
{
    tRegistry registry;
    registry.SetMainKeyName(kKey);
    DWORD value = 99;
    EXPECT_FALSE(registry.ReadDword(kIntroDayValue, &value));
    EXPECT_EQ(value, 99u);
    // A failed read must leave the buffer's "keep" untouched.
    char text[tRegistry::kNameSize] = "keep";
    EXPECT_FALSE(registry.ReadString("nothing", text));
    EXPECT_STREQ(text, "keep");
}

TEST_F(RegistryKey, StringsRoundTripAndComeBackTerminated)
{
    tRegistry registry;
    registry.SetMainKeyName(kKey);
    EXPECT_TRUE(registry.WriteString("title", "Moonweir"));
    char text[tRegistry::kNameSize];
    // Filled with 'x' so that a missing terminator would show.
    std::memset(text, 'x', sizeof text);
    EXPECT_TRUE(registry.ReadString("title", text));
    EXPECT_STREQ(text, "Moonweir");

    // 259 characters plus the null fit; 260 do not, and the text is left alone.
    const std::string longest(259, 'L');
    // 259 characters plus the null make kNameSize bytes. A 260-character value is still written,
    // but reading it back fails because it does not fit in the buffer.
    EXPECT_TRUE(registry.WriteString("longest", longest.c_str()));
    EXPECT_TRUE(registry.ReadString("longest", text));
    EXPECT_EQ(std::string(text), longest);
    const std::string tooLong(260, 'T');
    EXPECT_TRUE(registry.WriteString("toolong", tooLong.c_str()));
    std::strcpy(text, "keep");
    EXPECT_FALSE(registry.ReadString("toolong", text));
    EXPECT_STREQ(text, "keep");

    // 260 bytes without a null still come back as a terminated text of 259 characters.
    SetRaw("raw", REG_BINARY, std::string(260, 'R').data(), 260);
    // A 260-byte value with no null fills the buffer exactly; it comes back cut to 259 characters
    // and terminated.
    EXPECT_TRUE(registry.ReadString("raw", text));
    EXPECT_EQ(std::strlen(text), 259u);
}

TEST_F(RegistryKey, SetMainKeyNameClosesAnOpenKeyAndNoKeyStaysOpen)
{
    tInspectableRegistry registry;
    registry.SetMainKeyName(kKey);
    // Open keeps the handle in the object, whereas the read and write calls do not.
    ASSERT_TRUE(registry.Open());
    EXPECT_NE(registry.Key(), nullptr);
    EXPECT_EQ(toolkit::registry::OpenKeyCount(), 1);
    // Renaming closes the held handle at once, taking the count from 1 to 0.
    registry.SetMainKeyName("Software\\Moonweir\\Other");
    EXPECT_EQ(registry.Key(), nullptr);
    EXPECT_EQ(toolkit::registry::OpenKeyCount(), 0);
    EXPECT_STREQ(registry.Name(), "Software\\Moonweir\\Other");

    // Opening twice keeps one key; every read and write leaves none.
    ASSERT_TRUE(registry.Open());
    // A second Open reuses the held key, so the count stays at 1.
    ASSERT_TRUE(registry.Open());
    EXPECT_EQ(toolkit::registry::OpenKeyCount(), 1);
    DWORD value = 0;
    char text[tRegistry::kNameSize];
    // A write closes the key even though it was opened by an earlier Open.
    registry.WriteDword("d", 1);
    EXPECT_EQ(toolkit::registry::OpenKeyCount(), 0);
    registry.ReadDword("d", &value);
    registry.ReadDword("missing", &value);
    registry.WriteString("s", "x");
    registry.ReadString("s", text);
    registry.ReadString("missing", text);
    EXPECT_EQ(registry.Key(), nullptr);
    EXPECT_EQ(toolkit::registry::OpenKeyCount(), 0);

    // A key left open is closed by the destructor.
    {
        // This object is left open at the end of the block; the fixture's TearDown check is what
        // shows that the destructor closed it.
        tRegistry scoped;
        scoped.SetMainKeyName(kKey);
        ASSERT_TRUE(scoped.Open());
        EXPECT_EQ(toolkit::registry::OpenKeyCount(), 1);
    }
}

TEST_F(RegistryKey, TooLongKeyNameIsCut)
{
    tInspectableRegistry registry;
    const std::string path = "Software\\" + std::string(400, 'k');
    // The 409-character name is cut to kNameSize - 1 characters, keeping its start.
    registry.SetMainKeyName(path.c_str());
    EXPECT_EQ(std::strlen(registry.Name()), tRegistry::kNameSize - 1);
    EXPECT_EQ(std::string(registry.Name()), path.substr(0, tRegistry::kNameSize - 1));
}

TEST_F(RegistryKey, EmptyKeyNameReportsTheAssumptionBeforeOpening)
{
    // The database path names a folder, so opening fails; the report must still come first.
    std::filesystem::create_directory(m_DbPath);
    tRegistry registry;
    EXPECT_FALSE(registry.Open());
    const std::string expected = "Assumption 'm_MainKeyName[0]!=0' failed in file 'tRegistry.cpp' line ";
    const std::string log = LogText();
    // rfind with position 0 matches only at the start, so this checks that the log begins with the
    // report. The line number after it is parsed instead of being fixed.
    ASSERT_EQ(log.rfind(expected, 0), 0u) << log;
    EXPECT_EQ(log.substr(log.size() - 2), "\n\n");
    const int line = std::stoi(log.substr(expected.size()));
    EXPECT_GT(line, 0);
    ASSERT_EQ(m_DebugOutput.size(), 1u);
    EXPECT_EQ(m_DebugOutput[0], log.substr(0, log.size() - 1)); // the echo lacks the added line end

    // With a usable database the operation goes on with the empty name.
    std::filesystem::remove(m_DbPath);
    // Each later operation reports the empty name again yet succeeds: the write and the read add
    // one echo each, taking the debug output from 1 to 3.
    EXPECT_TRUE(registry.WriteDword("v", 3));
    DWORD value = 0;
    EXPECT_TRUE(registry.ReadDword("v", &value));
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(m_DebugOutput.size(), 3u);
}

TEST_F(RegistryKey, UnusableDatabaseMakesEveryReadAndWriteFail)
{
    WriteTextFile(m_Dir / "plainfile", "x");
    WriteTextFile(m_Dir / "damaged.sqlite", std::string(4096, '\x5a'));
    // A path under a plain file cannot be created, and a file of filler bytes is no database. With
    // either, every call fails, leaves its output variable unchanged and holds no key.
    for (const std::string& path : {m_Dir / "plainfile/vestibule/registry.sqlite", m_Dir / "damaged.sqlite"}) {
        fixtures::ScopedEnv env("VESTIBULE_REGISTRY", path.c_str());
        tInspectableRegistry registry;
        registry.SetMainKeyName(kKey);
        EXPECT_FALSE(registry.Open()) << path;
        EXPECT_EQ(registry.Key(), nullptr);
        EXPECT_FALSE(registry.WriteDword(kIntroDayValue, 1)) << path;
        EXPECT_FALSE(registry.WriteString("s", "x")) << path;
        DWORD value = 5;
        EXPECT_FALSE(registry.ReadDword(kIntroDayValue, &value)) << path;
        EXPECT_EQ(value, 5u);
        char text[tRegistry::kNameSize] = "keep";
        EXPECT_FALSE(registry.ReadString("s", text)) << path;
        EXPECT_STREQ(text, "keep");
    }
    EXPECT_TRUE(m_DebugOutput.empty()); // failures of the store are silent
}

TEST_F(RegistryKey, ValuesSurviveARestart)
{
    // The child writes and exits, so the parent's reads can come only from what was stored in the
    // database file.
    const pid_t writer = StartChild([] {
        tRegistry registry;
        registry.SetMainKeyName(kKey);
        return registry.WriteDword(kIntroDayValue, 5) && registry.WriteDword(kIntroMonthValue, 6) &&
                       registry.WriteDword(kIntroYearValue, 2025)
                   ? 0
                   : 1;
    });
    ASSERT_EQ(WaitChild(writer), 0);
    tRegistry registry;
    registry.SetMainKeyName(kKey);
    DWORD day = 0, month = 0, year = 0;
    EXPECT_TRUE(registry.ReadDword(kIntroDayValue, &day));
    EXPECT_TRUE(registry.ReadDword(kIntroMonthValue, &month));
    EXPECT_TRUE(registry.ReadDword(kIntroYearValue, &year));
    EXPECT_EQ(day, 5u);
    EXPECT_EQ(month, 6u);
    EXPECT_EQ(year, 2025u);
}

TEST_F(RegistryKey, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kWrites = 30;
    pid_t writers[2];
    for (int process = 0; process < 2; ++process) {
        // Each child writes 30 values named v<process>_<i> holding process * 100 + i (for example,
        // v1_7 holds 107); both children run at once against one database.
        writers[process] = StartChild([process] {
            tRegistry registry;
            registry.SetMainKeyName(kKey);
            for (int i = 0; i < kWrites; ++i) {
                const std::string name = "v" + std::to_string(process) + "_" + std::to_string(i);
                if (!registry.WriteDword(name.c_str(), static_cast<DWORD>(process * 100 + i)))
                    return 1;
            }
            return 0;
        });
    }
    EXPECT_EQ(WaitChild(writers[0]), 0);
    EXPECT_EQ(WaitChild(writers[1]), 0);
    tRegistry registry;
    registry.SetMainKeyName(kKey);
    // All 60 values must be present afterwards, so neither process's writes overwrote or dropped
    // the other's.
    for (int process = 0; process < 2; ++process) {
        for (int i = 0; i < kWrites; ++i) {
            const std::string name = "v" + std::to_string(process) + "_" + std::to_string(i);
            DWORD value = 0;
            EXPECT_TRUE(registry.ReadDword(name.c_str(), &value)) << name;
            EXPECT_EQ(value, static_cast<DWORD>(process * 100 + i)) << name;
        }
    }
}

} // namespace
