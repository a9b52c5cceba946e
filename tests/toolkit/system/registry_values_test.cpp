// The registry calls on a database of the test's own: keys, values, sizes, handles, result codes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "toolkit/system/registry.h"

namespace {

using fixtures::ScopedEnv;
using fixtures::ScratchDir;

// Each test gets its own scratch folder, and VESTIBULE_REGISTRY points the registry at a database
// file inside it. Members are initialized in declaration order, so m_Dir must come before
// m_DbPath, and m_DbPath before m_Env, which reads its c_str. The fixture only names the file; it
// never creates it.
class RegistryValues : public ::testing::Test {
protected:
    ScratchDir m_Dir;
    std::string m_DbPath = m_Dir / "registry.sqlite";
    ScopedEnv m_Env{"VESTIBULE_REGISTRY", m_DbPath.c_str()};

    // Wraps RegCreateKeyEx with the defaults most tests use. A failed call is recorded without
    // stopping the test, and the returned key stays nullptr if the call left it unset. When
    // disposition is given, it receives REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
    HKEY Create(const char* path, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr,
                HKEY root = HKEY_LOCAL_MACHINE)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
    // Runs while m_Env still points at the test's database. Any handle a test left open makes
    // OpenKeyCount non-zero and fails the test here.
    void TearDown() override { EXPECT_EQ(toolkit::registry::OpenKeyCount(), 0); }
};

TEST_F(RegistryValues, CreateMakesTheWholePathOnceAndReportsWhatItDid)
{
    // Proves that the first create is what makes the database file.
    ASSERT_FALSE(std::filesystem::exists(m_DbPath));
    DWORD disposition = 0;
    HKEY key = Create("Software\\Moonweir\\IntroAnim\\1.00.000", KEY_ALL_ACCESS, &disposition);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_TRUE(std::filesystem::exists(m_DbPath));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Every key on the path now exists and opens without creating anything; case does not matter.
    for (const char* path : {"Software", "SOFTWARE\\moonweir", "software\\Moonweir\\INTROANIM\\1.00.000"}) {
        // Each prefix of the created path, in mixed case, must open as its own key.
        HKEY opened = nullptr;
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &opened), ERROR_SUCCESS) << path;
        RegCloseKey(opened);
    }
    // The same path in a different case reopens the key made above, so disposition must now be
    // REG_OPENED_EXISTING_KEY.
    key = Create("SOFTWARE\\MOONWEIR\\introanim\\1.00.000", KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);

    // Starts non-null so the check below proves that a failed open writes nullptr to the out
    // parameter.
    HKEY missing = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Other", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
}

TEST_F(RegistryValues, ValuesKeepTheirTypeAndBytes)
{
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    // Stored as its four in-memory bytes, so the check compares bytes and not byte order.
    const DWORD dword = 0x01020304;
    // The cases include a zero-length binary value, the empty name for the key's default value,
    // and a name full of SQL punctuation. That last one must come back as an ordinary value name.
    const std::vector<Case> cases = {
        {"last_day", REG_DWORD,
         std::vector<BYTE>(reinterpret_cast<const BYTE*>(&dword), reinterpret_cast<const BYTE*>(&dword) + 4)},
        {"text", REG_SZ, {'M', 'o', 'o', 'n', 0}},
        {"blob", REG_BINARY, {0, 255, 0, 7, 9}},
        {"empty", REG_BINARY, {}},
        {"", REG_SZ, {'d', 'e', 'f', 0}}, // the key's default value
        {"quote'; DROP TABLE vals; --", REG_SZ, {'x', 0}},
    };
    HKEY key = Create("Software\\Test");
    for (const Case& c : cases)
        ASSERT_EQ(RegSetValueEx(key, c.name, 0, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size())),
                  ERROR_SUCCESS)
            << c.name;
    RegCloseKey(key);

    // Create on an existing path just opens it, here read-only and through a lowercase spelling.
    key = Create("software\\test", KEY_READ);
    for (const Case& c : cases) {
        BYTE buffer[64];
        // The 0xCC fill lets buffer[size] show whether anything was written past the value. For
        // the empty case size is 0, so buffer[0] itself must stay 0xCC.
        std::memset(buffer, 0xCC, sizeof buffer);
        // 99 is not one of the types in cases, so a match proves the call wrote the type.
        DWORD type = 99;
        // size is in-out: the buffer's capacity going in, the value's length coming back.
        DWORD size = sizeof buffer;
        ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, buffer, &size), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        ASSERT_EQ(size, c.bytes.size()) << c.name;
        EXPECT_EQ(std::vector<BYTE>(buffer, buffer + size), c.bytes) << c.name;
        EXPECT_EQ(buffer[size], 0xCC) << c.name; // nothing written past the value
    }
    RegCloseKey(key);
}

TEST_F(RegistryValues, ValueNamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    HKEY key = Create("Software\\Test");
    const DWORD one = 1, two = 2;
    ASSERT_EQ(RegSetValueEx(key, "Last_Day", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
    // The second write uses another spelling and another type; it must overwrite the first value,
    // not add a second.
    ASSERT_EQ(RegSetValueEx(key, "LAST_DAY", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&two), 4), ERROR_SUCCESS);
    DWORD value = 0, type = 0, size = 4;
    // A third spelling still finds the single value, which now holds the later type and bytes.
    ASSERT_EQ(RegQueryValueEx(key, "last_day", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(type, REG_BINARY); // the later write replaced type and bytes
    RegCloseKey(key);
}

TEST_F(RegistryValues, SmallBufferGivesMoreDataAndLeavesTheBufferAlone)
{
    HKEY key = Create("Software\\Test");
    const char text[] = "four";
    ASSERT_EQ(RegSetValueEx(key, "s", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 5), ERROR_SUCCESS);

    // A sentinel that shows whether a refused read touched the buffer.
    DWORD value = 0xAABBCCDD;
    // 4 bytes is one short of the 5 stored ("four" plus its terminator), so the read must report
    // ERROR_MORE_DATA.
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueEx(key, "s", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_MORE_DATA);
    EXPECT_EQ(value, 0xAABBCCDDu);
    EXPECT_EQ(size, 5u); // the size needed

    // Without a buffer only type and size are told.
    DWORD type = 0;
    // A null data pointer only asks; size 0 going in is not treated as too small.
    size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "s", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(type, REG_SZ);

    // A buffer without a size is refused.
    EXPECT_EQ(RegQueryValueEx(key, "s", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryValues, MissingValueGivesFileNotFound)
{
    HKEY key = Create("Software\\Test");
    // The sentinel 7 proves a missing value leaves the buffer alone.
    DWORD value = 7, size = 4;
    EXPECT_EQ(RegQueryValueEx(key, "nothing", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, 7u);
    RegCloseKey(key);
}

TEST_F(RegistryValues, RootsAreSeparateTreesAndTakeValuesDirectly)
{
    const DWORD machine = 1, user = 2;
    HKEY m = Create("Software\\Same");
    // The same path under HKEY_CURRENT_USER. Reading through m afterwards gives 1, not the 2
    // written through u, so the two roots share no keys.
    HKEY u = Create("Software\\Same", KEY_ALL_ACCESS, nullptr, HKEY_CURRENT_USER);
    ASSERT_EQ(RegSetValueEx(m, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&machine), 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(u, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&user), 4), ERROR_SUCCESS);
    DWORD value = 0, size = 4;
    ASSERT_EQ(RegQueryValueEx(m, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, machine);
    RegCloseKey(m);
    RegCloseKey(u);

    // A value set on the root handle itself, and read through an empty subkey path.
    ASSERT_EQ(RegSetValueEx(HKEY_LOCAL_MACHINE, "rootvalue", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&user), 4),
              ERROR_SUCCESS);
    // An empty subkey path opens the root key itself. Its handle counts like any other and must be
    // closed before TearDown.
    HKEY root = Create("");
    size = 4;
    ASSERT_EQ(RegQueryValueEx(root, "rootvalue", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, user);
    RegCloseKey(root);
}

TEST_F(RegistryValues, SubkeysOfAnOpenKeyAndAccessRights)
{
    HKEY parent = Create("Software");
    HKEY child = nullptr;
    // A relative path two levels deep is created below an already open key.
    ASSERT_EQ(RegCreateKeyEx(parent, "Moonweir\\Deep", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             &child, nullptr),
              ERROR_SUCCESS);
    const DWORD v = 5;
    ASSERT_EQ(RegSetValueEx(child, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
    RegCloseKey(child);
    RegCloseKey(parent);

    // Reopening with KEY_READ gives a handle that may read but not write.
    HKEY readOnly = Create("Software\\Moonweir\\Deep", KEY_READ);
    EXPECT_EQ(RegSetValueEx(readOnly, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_ACCESS_DENIED);
    DWORD value = 0, size = 4;
    // "V" still finds the value named "v".
    EXPECT_EQ(RegQueryValueEx(readOnly, "V", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, v);
    HKEY sub = nullptr;
    // Creating a subkey counts as a write, so it is denied through a read-only handle.
    EXPECT_EQ(
        RegCreateKeyEx(readOnly, "More", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
        ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);

    // KEY_SET_VALUE alone grants no query right.
    HKEY writeOnly = Create("Software\\Moonweir\\Deep", KEY_SET_VALUE);
    EXPECT_EQ(RegQueryValueEx(writeOnly, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_ACCESS_DENIED);
    RegCloseKey(writeOnly);
}

TEST_F(RegistryValues, BadArgumentsAndHandlesGiveErrorCodes)
{
    // Starts non-null; every failing create below must reset it to nullptr.
    HKEY key = reinterpret_cast<HKEY>(1);
    struct Case {
        HKEY root;
        const char* path;
        DWORD options;
        LONG expected;
    };
    // The cases are a path with a leading backslash, a null path, options other than
    // REG_OPTION_NON_VOLATILE, and a handle value that no call returned.
    const Case cases[] = {
        {HKEY_LOCAL_MACHINE, "\\Software", REG_OPTION_NON_VOLATILE, ERROR_BAD_PATHNAME},
        {HKEY_LOCAL_MACHINE, nullptr, REG_OPTION_NON_VOLATILE, ERROR_INVALID_PARAMETER},
        {HKEY_LOCAL_MACHINE, "Software", 1, ERROR_INVALID_PARAMETER},
        {reinterpret_cast<HKEY>(0x1234), "Software", REG_OPTION_NON_VOLATILE, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegCreateKeyEx(c.root, c.path, 0, nullptr, c.options, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  c.expected)
            << (c.path ? c.path : "(null)");
        EXPECT_EQ(key, nullptr);
    }
    // A single 256-character key name is over the limit and is refused.
    const std::string longName(256, 'k');
    EXPECT_EQ(
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, longName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_INVALID_PARAMETER);
    // A null result pointer is refused before anything is created.
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);

    key = Create("Software");
    // Only the key just made is open; the earlier failures left no handles behind.
    EXPECT_EQ(toolkit::registry::OpenKeyCount(), 1);
    // A null data pointer with a non-zero size is refused.
    EXPECT_EQ(RegSetValueEx(key, "v", 0, REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE); // closing twice is caught, not a crash
    // Closing a predefined root succeeds and does not change the open-key count.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    DWORD value = 0, size = 4;
    // Once a handle is closed, its stale value is rejected as an invalid handle.
    EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_INVALID_HANDLE);
}

TEST_F(RegistryValues, OpeningDoesNotCreateTheDatabase)
{
    HKEY key = nullptr;
    // With no database file, opening any subkey, or querying a value of the root itself, reports
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueEx(HKEY_LOCAL_MACHINE, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);
    // Neither failed read created the file.
    EXPECT_FALSE(std::filesystem::exists(m_DbPath));
}

} // namespace
