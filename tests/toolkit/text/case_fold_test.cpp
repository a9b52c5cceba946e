// Case folding beyond ASCII, as a file system that ignores case compares names.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/text/case_fold.h"

namespace {

using toolkit::text::EqualIgnoringCase;

struct FoldCase {
    const char* a;
    const char* b;
    bool equal;
};

const FoldCase kFoldCases[] = {
    {"ÜBER", "Über", true},
    {"ИГРЫ", "Игры", true},
    {"WH_DATA\\ИГРЫ", "wh_data\\игры", true},
    {"ΑΘΗΝΑ", "αθηνα", true},
    {"ΟΔΟΣ", "οδος", true}, // final sigma folds as sigma
    {"ẞ", "ß", true},       // capital sharp s: a simple folding of its own
    {"İ", "i", false},      // only a full (two-character) folding makes these equal
    {"ŠĄČ", "šąč", true},
    {"ǅ", "ǆ", true}, // a title-case letter
    {"表", "表", true},
    {"Über", "Uber", false},
    {"abc", "abcd", false},
    {"\xFF"
     "A",
     "\xFF"
     "a",
     true}, // malformed bytes match exactly, the rest folds
    {"\xFF", "\xFE", false},
    {"\xC3", "\xC3\x9C", false},
};

TEST(CaseFold, ComparesNamesWithoutCaseBeyondAscii)
{
    for (const FoldCase& c : kFoldCases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(EqualIgnoringCase(c.a, c.b), c.equal);
        EXPECT_EQ(EqualIgnoringCase(c.b, c.a), c.equal);
    }
}

TEST(CaseFold, FoldsTextAndKeepsMalformedBytes)
{
    EXPECT_EQ(toolkit::text::FoldCase("ÜBER Игры ABC"), "über игры abc");
    EXPECT_EQ(toolkit::text::FoldCase("A\xFF"
                                      "B"),
              "a\xFF"
              "b");
    EXPECT_EQ(toolkit::text::SimpleCaseFold(U'Σ'), U'σ');
    EXPECT_EQ(toolkit::text::SimpleCaseFold(U'ς'), U'σ');
    EXPECT_EQ(toolkit::text::SimpleCaseFold(U'Ａ'), U'ａ'); // full-width letters fold too
    EXPECT_EQ(toolkit::text::SimpleCaseFold(U'𐐀'), U'𐐨');   // and those beyond the BMP
    EXPECT_EQ(toolkit::text::SimpleCaseFold(U'7'), U'7');
}

} // namespace
