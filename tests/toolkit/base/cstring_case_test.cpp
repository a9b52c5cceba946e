// CString's case operations fold only the letters A to Z, whatever the C library's locale says
// about the other bytes (a Latin-1 locale has upper and lower case for 0xC0 to 0xFE, a Turkish
// one maps I to a dotless i).
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "toolkit/base/ascii_case.h"
#include "toolkit/base/cstring.h"

namespace {

// Sets the process's locale for the test's time when the system has it.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name)
        : m_Old(std::setlocale(LC_ALL, nullptr))
    {
        m_Set = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_Old.c_str()); }
    bool Set() const { return m_Set; }

private:
    std::string m_Old;
    bool m_Set = false;
};

// "C" is always there; the others where the system has them, one-byte ones first, as they are the
// ones whose case tables reach past ASCII.
const char* const kLocales[] = {
    "C",       "de_DE.ISO-8859-1", "en_US.ISO-8859-1", "fr_FR.ISO-8859-1", "tr_TR.ISO-8859-9",
    "C.UTF-8", "en_US.UTF-8",      "tr_TR.UTF-8"};

int Sign(int v) { return (v > 0) - (v < 0); }

struct CompareCase {
    const char* a;
    const char* b;
    int sign;
};

const CompareCase kCompareCases[] = {
    {"abc", "ABC", 0},
    {"WH_Data\\List.txt", "wh_data\\LIST.TXT", 0},
    {"I", "i", 0},
    {"Report", "REPORT.TXT", -1},
    {"REPORT.TXT", "report", 1},
    {"", "a", -1},
    {"b", "A", 1},
    // Letters fold down: '[' (0x5B) lies between 'Z' and 'a', so it sorts before "A".
    {"[", "A", -1},
    {"_", "z", -1},
    // Bytes past ASCII are not letters: compared as they are, taken unsigned.
    {"\xE9t\xE9", "\xC9T\xC9", 1},
    {"\xC9", "\xE9", -1},
    {"\xFF", "a", 1},
    {"\xDD", "I", 1},
    {"\xFD", "i", 1},
};

struct MakeCase {
    const char* text;
    const char* upper;
    const char* lower;
};

const MakeCase kMakeCases[] = {
    {"abc XYZ 09_[]@`{", "ABC XYZ 09_[]@`{", "abc xyz 09_[]@`{"},
    {"i\xE9\xFF", "I\xE9\xFF", "i\xE9\xFF"},
    {"I\xC9\xDD", "I\xC9\xDD", "i\xC9\xDD"},
    {"", "", ""},
};

TEST(CStringCase, FoldsOnlyAsciiLettersUnderEveryLocale)
{
    int used = 0;
    for (const char* name : kLocales) {
        ScopedLocale locale(name);
        if (!locale.Set())
            continue;
        ++used;
        SCOPED_TRACE(name);
        for (const CompareCase& c : kCompareCases) {
            EXPECT_EQ(Sign(CString(c.a).CompareNoCase(c.b)), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
            EXPECT_EQ(Sign(CString(c.b).CompareNoCase(c.a)), -c.sign) << '"' << c.b << "\" vs \"" << c.a << '"';
            EXPECT_EQ(Sign(toolkit::CompareIgnoringAsciiCase(c.a, c.b)), c.sign) << '"' << c.a << '"';
            EXPECT_EQ(toolkit::EqualIgnoringAsciiCase(c.a, c.b), c.sign == 0) << '"' << c.a << '"';
        }
        for (const MakeCase& c : kMakeCases) {
            CString upper(c.text);
            upper.MakeUpper();
            EXPECT_EQ(upper, c.upper);
            CString lower(c.text);
            lower.MakeLower();
            EXPECT_EQ(lower, c.lower);
        }
    }
    EXPECT_GE(used, 1); // at least the C locale
}

TEST(CStringCase, CompareNoCaseEndsAtTheFirstZeroByte)
{
    CString text;
    char* buffer = text.GetBuffer(8);
    std::copy_n("ab\0zz", 6, buffer);
    text.ReleaseBuffer(5); // five characters, the third of them zero
    ASSERT_EQ(text.GetLength(), 5);
    EXPECT_EQ(text.CompareNoCase("AB"), 0);
    EXPECT_LT(text.CompareNoCase("ABz"), 0);
    EXPECT_GT(CString("AB").CompareNoCase(nullptr), 0);
    EXPECT_EQ(CString().CompareNoCase(nullptr), 0);
}

} // namespace
