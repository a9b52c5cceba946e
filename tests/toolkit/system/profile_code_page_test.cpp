// Profile strings in the process's ANSI code page: values come out decoded into UTF-8, a buffer's
// cut keeps whole characters (of the file's bytes for GetPrivateProfileValues, of the UTF-8 text
// for GetPrivateProfileString), and a UTF-8 byte-order mark before the first section is skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/scratch_dir.h"
#include "tests/toolkit/system/system_test_support.h"
#include "toolkit/system/profile.h"
#include "toolkit/text/ansi_code_page.h"

namespace {

using fixtures::ScratchDir;
using system_test::WriteFile;

class AnsiCodePageScope {
public:
    explicit AnsiCodePageScope(unsigned page)
        : m_Old(toolkit::text::AnsiCodePage())
    {
        toolkit::text::SetAnsiCodePage(page);
    }
    ~AnsiCodePageScope() { toolkit::text::SetAnsiCodePage(m_Old); }

private:
    unsigned m_Old;
};

struct ValueCase {
    unsigned page;
    std::string file;
    DWORD size;
    std::string values; // what GetPrivateProfileValues gives (UTF-8)
    std::string string; // what GetPrivateProfileString gives into the same size
    std::size_t undefined;
};

const ValueCase kValueCases[] = {
    {1251, "[Wrenhollow]\nTitle=\xC8\xE3\xF0\xFB\n", 250, "Игры", "Игры", 0},
    {1252,
     "[Wrenhollow]\nTitle=\xDC"
     "ber\x81\n",
     250, "Über\xEF\xBF\xBD", "Über\xEF\xBF\xBD", 1},
    // Four bytes of 932 fit a buffer of 5: two whole characters; a buffer of 4 keeps one of them.
    {932, "[Wrenhollow]\nTitle=\x95\x5C\x95\x5C\n", 5, "表表", "表", 0},
    {932, "[Wrenhollow]\nTitle=\x95\x5C\x95\x5C\n", 4, "表", "表", 0},
    // The mark is skipped: the section on the first line is found, the value read as UTF-8.
    {65001, "\xEF\xBB\xBF[Wrenhollow]\nTitle=\xD0\x98\n", 250, "И", "И", 0},
    {1252, "\xEF\xBB\xBF[Wrenhollow]\nTitle=Plain\n", 250, "Plain", "Plain", 0},
};

TEST(ProfileCodePage, ValuesAreDecodedAndCutOnWholeCharacters)
{
    ScratchDir dir;
    const std::string path = dir / "list.txt";
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.page << ", size " << c.size);
        WriteFile(path, c.file);
        AnsiCodePageScope scope(c.page);
        std::vector<ProfileValue> values = {{"Title", "Moonweir"}};
        GetPrivateProfileValues("Wrenhollow", values, c.size, path.c_str());
        EXPECT_EQ(values[0].value, c.values);
        EXPECT_EQ(values[0].problems.undefined, c.undefined);
        std::vector<char> buffer(c.size);
        const DWORD n = GetPrivateProfileString("Wrenhollow", "Title", "", buffer.data(), c.size, path.c_str());
        EXPECT_EQ(std::string(buffer.data(), n), c.string);
        EXPECT_EQ(buffer[n], '\0');
    }
}

} // namespace
