// GetPrivateProfileString and GetPrivateProfileValues: the INI rules the menu relies on when it reads
// its title settings, and a read that ends as soon as its answer is known.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/fixtures/list_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "toolkit/system/profile.h"

namespace {

// One row of the rule table. The file text is written to list.txt before the read, and a null file
// points the read at a path that is never written. Section, key and fallback go to
// GetPrivateProfileString unchanged, and expected is the text the buffer must hold afterwards.
struct ProfileCase {
    const char* what;
    const char* file; // content, or null for no file at all
    const char* section;
    const char* key;
    const char* fallback;
    const char* expected;
};

// Performs one read for a table row and returns the buffer's text up to its zero byte; when result
// is given it also receives the count the call returned. The default size of 250 stays under the
// 300-byte buffer, and any size passed must as well.
std::string Read(const fixtures::ScratchDir& dir, const ProfileCase& c, DWORD size = 250, DWORD* result = nullptr)
{
    const std::string path = dir / "list.txt";
    if (c.file)
        fixtures::WriteTextFile(path, c.file);
    char buffer[300];
    // Every byte the call does not write stays 'X', so the length check below only passes if the
    // zero byte lands exactly at the returned count.
    std::memset(buffer, 'X', sizeof buffer);
    // Without a file, the read goes to missing.txt, which no row writes, so the fallback rule is
    // what is tested.
    const DWORD n = GetPrivateProfileString(c.section, c.key, c.fallback, buffer, size,
                                            c.file ? path.c_str() : (dir / "missing.txt").c_str());
    if (result)
        *result = n;
    // The returned count must equal the length of the text up to the zero byte, for values and
    // fallbacks alike.
    EXPECT_EQ(n, std::strlen(buffer)) << c.what;
    return buffer;
}

// Of a line longer than the line limit only its start counts, and the lines after it read as ever.
TEST(Profile, ALineLongerThanTheLimitIsCutAndTheNextLinesRead)
{
    fixtures::ScratchDir dir;
    const std::string path = dir / "list.txt";
    // The value is twice the limit long. The expected count of kProfileLineLimit - 5 is what
    // remains of the first kProfileLineLimit characters of the line once the 5 characters of
    // "Long=" are taken off.
    fixtures::WriteTextFile(path, "[S]\nLong=" + std::string(2 * kProfileLineLimit, 'x') + "\nAfter=1\n");
    // At three times the limit, the buffer never cuts the value; only the line limit does.
    std::vector<char> buffer(3 * kProfileLineLimit);
    const DWORD size = static_cast<DWORD>(buffer.size());
    EXPECT_EQ(GetPrivateProfileString("S", "Long", "", buffer.data(), size, path.c_str()), kProfileLineLimit - 5);
    // Reading "After" as 1 shows that the rest of the overlong line was dropped, not read as lines
    // of its own.
    EXPECT_EQ(GetPrivateProfileString("S", "After", "", buffer.data(), size, path.c_str()), 1u);
    EXPECT_STREQ(buffer.data(), "1");
}

} // namespace

// Each row of ProfileCase runs as its own test, each in a fresh scratch folder.
class ProfileTable : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileTable, ReadsTheValueOrTheDefault)
{
    fixtures::ScratchDir dir;
    const ProfileCase& c = GetParam();
    EXPECT_EQ(Read(dir, c), c.expected) << c.what;
}

// The rows pin down these rules: names match without regard to case, and blanks around names and
// values are trimmed while inner blanks stay. One pair of quotes is removed and the blanks inside
// it are kept. The first of two equal keys wins. Keys before any section, or in another section,
// are not seen. An empty value is returned rather than the fallback. A null fallback gives "", and
// trailing blanks of a fallback are dropped.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileTable,
    ::testing::Values(
        ProfileCase{"plain", "[Wrenhollow]\r\nTitle=Moon Valley\r\n", "Wrenhollow", "Title", "Moonweir", "Moon Valley"},
        ProfileCase{"missing file", nullptr, "Wrenhollow", "Title", "Moonweir", "Moonweir"},
        ProfileCase{"missing section", "[Other]\nTitle=X\n", "Wrenhollow", "Title", "Moonweir", "Moonweir"},
        ProfileCase{"missing key", "[Wrenhollow]\nTitleFontSize=30\n", "Wrenhollow", "Title", "Moonweir", "Moonweir"},
        ProfileCase{"section and key without case", "[wRENHOLLOW]\ntitle=Lower\n", "Wrenhollow", "TITLE", "d", "Lower"},
        ProfileCase{"blanks around names and value", "  [ Wrenhollow ]  \n \t Title \t=  \t Spaced  out \t \n",
                    "Wrenhollow", "Title", "d", "Spaced  out"},
        ProfileCase{"LF line ends", "[Wrenhollow]\nTitle=LF\nTitleColorB=9\n", "Wrenhollow", "TitleColorB", "255", "9"},
        ProfileCase{"CR LF line ends", "[Wrenhollow]\r\nTitle=CRLF\r\nTitleColorB=9\r\n", "Wrenhollow", "Title", "d",
                    "CRLF"},
        ProfileCase{"first of two equal keys", "[Wrenhollow]\nTitle=First\ntitle=Second\n", "Wrenhollow", "Title", "d",
                    "First"},
        ProfileCase{"key of another section", "[Wrenhollow]\nA=1\n[Other]\nTitle=No\n", "Wrenhollow", "Title", "d",
                    "d"},
        ProfileCase{"key before any section", "Title=None\n[Wrenhollow]\n", "Wrenhollow", "Title", "d", "d"},
        ProfileCase{"empty value is a value", "[Wrenhollow]\nTitle=\n", "Wrenhollow", "Title", "d", ""},
        ProfileCase{"quotes around the value", "[Wrenhollow]\nTitle=\" Quoted \"\n", "Wrenhollow", "Title", "d",
                    " Quoted "},
        ProfileCase{"equals sign inside the value", "[Wrenhollow]\nTitle=a=b\n", "Wrenhollow", "Title", "d", "a=b"},
        ProfileCase{"records after the section", "[Wrenhollow]\nTitle=T\n<Name><F><P><N><R><><Info=x>\n", "Wrenhollow",
                    "Title", "d", "T"},
        ProfileCase{"null default", "", "Wrenhollow", "Title", nullptr, ""},
        ProfileCase{"trailing blanks of the default dropped", "", "Wrenhollow", "Title", "Moonweir  ", "Moonweir"}));

TEST(Profile, TheTextIsCutToTheBufferAndEndsInAZeroByte)
{
    fixtures::ScratchDir dir;
    DWORD n = 0;
    // The value is 10 digits and the size is 5: 4 characters fit before the zero byte, and the
    // call returns 4.
    const ProfileCase c{"cut", "[Wrenhollow]\nTitle=0123456789\n", "Wrenhollow", "Title", "d", ""};
    EXPECT_EQ(Read(dir, c, 5, &n), "0123");
    EXPECT_EQ(n, 4u);
    // A fallback is cut the same way: size 4 keeps "Moo" and its zero byte.
    const ProfileCase d{"cut default", nullptr, "Wrenhollow", "Title", "Moonweir", ""};
    EXPECT_EQ(Read(dir, d, 4, &n), "Moo");
    // A 250-byte buffer keeps 249 characters.
    const std::string longTitle(400, 'T');
    const std::string file = "[Wrenhollow]\nTitle=" + longTitle + "\n";
    // Of a 400-character value, a 250-byte buffer keeps 249 characters and the zero byte, and 249
    // is returned.
    const ProfileCase e{"250", file.c_str(), "Wrenhollow", "Title", "d", ""};
    EXPECT_EQ(Read(dir, e, 250, &n), std::string(249, 'T'));
    EXPECT_EQ(n, 249u);
    // A size of 1 leaves room only for the zero byte, so the call must return 0 and overwrite the
    // 'X'. list.txt still holds the long title from the read before.
    char one = 'X';
    EXPECT_EQ(GetPrivateProfileString("Wrenhollow", "Title", "d", &one, 1, (dir / "list.txt").c_str()), 0u);
    EXPECT_EQ(one, '\0');
}

TEST(Profile, TheFilePathMayUseBackslashesAndAnyCase)
{
    fixtures::ScratchDir dir;
    // The folder is created in mixed case and the path below names it in other cases, so the
    // lookup has to match names without regard to case.
    std::filesystem::create_directory(dir / "WH_Data");
    fixtures::WriteTextFile(dir / "WH_Data/list.txt", "[Wrenhollow]\nTitle=Found\n");
    char buffer[250];
    // Backslashes separate the parts, and both the folder and the file differ in case from the
    // names on disk.
    const std::string path = dir.Path() + "\\wh_data\\LIST.TXT";
    // The returned count is not checked. Had the file not been found, the buffer would hold the
    // fallback "Moonweir" instead of "Found".
    GetPrivateProfileString("Wrenhollow", "Title", "Moonweir", buffer, sizeof buffer, path.c_str());
    EXPECT_STREQ(buffer, "Found");
}

// The menu converts the colour parts with atol and keeps their low 8 bits; the font size with atol.
struct NumberCase {
    // Written as the TitleColorB value of the list file.
    const char* value;
    // What std::atol gives for value.
    long atolValue;
    // The low 8 bits of atolValue.
    int lowByte;
};

class ProfileNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ProfileNumbers, ConvertAsTheMenuConvertsThem)
{
    fixtures::ScratchDir dir;
    const NumberCase& c = GetParam();
    fixtures::ListFile list;
    list.titleColorB = c.value;
    list.records = {fixtures::Entry("One")};
    fixtures::WriteListFile(dir / "list.txt", list);
    char buffer[250];
    // A failed read would give the fallback "255". That matches the low byte of "-1" but not its
    // atol value, so the "-1" row still tells the two apart.
    GetPrivateProfileString("Wrenhollow", "TitleColorB", "255", buffer, sizeof buffer, (dir / "list.txt").c_str());
    EXPECT_EQ(std::atol(buffer), c.atolValue) << c.value;
    EXPECT_EQ(static_cast<int>(std::atol(buffer) & 255), c.lowByte) << c.value;
}

// Worked values: 300 & 255 = 44 (300 - 256), -1 & 255 = 255 in two's complement, "big" has no
// digits and gives 0, "  12px" stops at 'p' and gives 12, and "+7" gives 7.
INSTANTIATE_TEST_SUITE_P(Atol, ProfileNumbers,
                         ::testing::Values(NumberCase{"300", 300, 44}, NumberCase{"-1", -1, 255},
                                           NumberCase{"256", 256, 0}, NumberCase{"big", 0, 0},
                                           NumberCase{"  12px", 12, 12}, NumberCase{"+7", 7, 7}));

TEST(Profile, MissingKeysOfTheTitleGiveTheMenusDefaults)
{
    fixtures::ScratchDir dir;
    fixtures::ListFile list; // the section with no keys, and one record
    list.records = {fixtures::Entry("One")};
    fixtures::WriteListFile(dir / "list.txt", list);
    const std::string path = dir / "list.txt";
    struct Key {
        const char* name;
        const char* fallback;
    };
    // Each key is absent from the section, so the buffer must hold exactly its fallback.
    for (const Key& k : {Key{"Title", "Moonweir"}, Key{"TitleFontSize", "24"}, Key{"TitleColorR", "0"},
                         Key{"TitleColorG", "0"}, Key{"TitleColorB", "255"}}) {
        char buffer[250];
        GetPrivateProfileString("Wrenhollow", k.name, k.fallback, buffer, sizeof buffer, path.c_str());
        EXPECT_STREQ(buffer, k.fallback) << k.name;
    }
}

TEST(Profile, ANullKeyListsTheSectionsKeys)
{
    fixtures::ScratchDir dir;
    fixtures::WriteTextFile(dir / "a.ini", "[S]\nOne=1\nTwo=2\n");
    char buffer[32];
    // A null key asks for the key names: each name ends in a zero byte and the list ends in one
    // more. The count of 8 covers "One\0Two\0" without the last zero.
    const DWORD n = GetPrivateProfileString("S", nullptr, "", buffer, sizeof buffer, (dir / "a.ini").c_str());
    EXPECT_EQ(n, 8u);
    // Nine bytes are compared so that the final zero byte that ends the list is checked too.
    EXPECT_EQ(std::string(buffer, 9), std::string("One\0Two\0\0", 9));
}

TEST(ProfileValues, SeveralKeysInOnePassReadAsEachKeyAlone)
{
    fixtures::ScratchDir dir;
    const std::string path = dir / "list.txt";
    // The file holds traps: a key before any section, the same key in another section, the section
    // header in lower case, a quoted value with blanks, a second "TITLE", a 10-digit value to be
    // cut, a line without '=', a record line, and a second header for the same section further on.
    fixtures::WriteTextFile(path, "Title=Before\n[Other]\nTitle=Other\n[wrenhollow]\n  title = \" First \" \n"
                                  "TITLE=Second\nTitleFontSize=0123456789\nLoose line\n<Rec><F><P>\n"
                                  "[Wrenhollow]\nTitleColorR=7\n");
    const char* keys[] = {"Title", "TitleFontSize", "TitleColorR", "TitleColorG", "Loose line", "Missing"};
    // The defaults include trailing blanks and a null, so fallback handling is compared as well.
    const char* defaults[] = {"Moonweir", "24", "0", "0  ", "x", nullptr};
    for (const char* section : {"Wrenhollow", "Other", "None"})
        for (const DWORD size : {1u, 5u, 250u}) {
            std::vector<ProfileValue> values;
            for (std::size_t i = 0; i < std::size(keys); ++i)
                values.push_back({keys[i], defaults[i], {}});
            // Fills the third member of each ProfileValue, value, in a single pass over the file.
            GetPrivateProfileValues(section, values, size, path.c_str());
            for (std::size_t i = 0; i < std::size(keys); ++i) {
                char alone[250];
                GetPrivateProfileString(section, keys[i], defaults[i], alone, size, path.c_str());
                // The only thing checked is agreement with a single-key read of the same section,
                // key, default and size, whatever that answer is.
                EXPECT_EQ(values[i].value, alone) << section << " " << keys[i] << " " << size;
            }
        }
    std::vector<ProfileValue> missingFile = {{"Title", "Moonweir", {}}};
    // When the file is missing, every entry gets its default.
    GetPrivateProfileValues("Wrenhollow", missingFile, 250, (dir / "none.txt").c_str());
    EXPECT_EQ(missingFile[0].value, "Moonweir");
}

// The bytes this process has read from files so far (the kernel's count in /proc/self/io).
long long BytesReadSoFar()
{
    // Each line of /proc/self/io is a name followed by a number. The loop reads pairs until it
    // finds "rchar:" or the stream fails, and -1 means the file or the field was not there. The
    // small reads of /proc/self/io are counted too, far below the bound used below.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

TEST(ProfileValues, ReadingStopsOnceTheAnswerIsKnown)
{
    // The answer is in the file's first lines, then come 3 MB of comment: a reader that went on to
    // the end of the file would read them all. (The kernel counts what the process reads.)
    fixtures::ScratchDir dir;
    const std::string path = dir / "list.txt";
    // A comment line of 3 MiB (3u << 20 = 3,145,728 'x' characters) placed after the answer.
    const std::string tail = "; " + std::string(3u << 20, 'x') + "\n";
    struct Read {
        std::function<std::string()> read;
        const char* what;
        const char* content; // what the file holds before the long tail
    };
    // Each of the four reads can stop for a different reason: the key was found, every key was
    // found, the next section header began, or the buffer filled with key names.
    const Read reads[] = {
        {[&] {
             char buffer[250];
             GetPrivateProfileString("Wrenhollow", "Title", "d", buffer, sizeof buffer, path.c_str());
             return std::string(buffer);
         },
         "one key", "[Wrenhollow]\nTitleColorR=9\nTitle=Piped\n"},
        {[&] {
             std::vector<ProfileValue> values = {{"TitleColorR", "0", {}}, {"Title", "d", {}}};
             GetPrivateProfileValues("Wrenhollow", values, 250, path.c_str());
             return values[0].value + values[1].value;
         },
         "every key found", "[Wrenhollow]\nTitleColorR=9\nTitle=Piped\n"},
        {[&] {
             std::vector<ProfileValue> values = {{"Title", "d", {}}, {"Missing", "m", {}}};
             GetPrivateProfileValues("Wrenhollow", values, 250, path.c_str());
             return values[0].value + values[1].value;
         },
         "the section ended", "[Wrenhollow]\nTitleColorR=9\nTitle=Piped\n[Next]\n"},
        {[&] {
             // With 8 bytes for "One", "Two" and "Three", the expected "One\0Tw" means the call
             // returns 6, with "Two" cut to "Tw".
             char buffer[8];
             const DWORD n = GetPrivateProfileString("Wrenhollow", nullptr, "", buffer, sizeof buffer, path.c_str());
             return std::string(buffer, n);
         },
         "the key names filled the buffer", "[Wrenhollow]\nOne=1\nTwo=2\nThree=3\n"},
    };
    // In order: "Piped"; "9" followed by "Piped"; "Piped" followed by the fallback "m", taken once
    // [Next] begins; and the cut name list.
    const std::string expected[] = {"Piped", "9Piped", "Pipedm", std::string("One\0Tw", 6)};
    // Fails outright, rather than skipping, where the kernel gives no /proc/self/io.
    ASSERT_GE(BytesReadSoFar(), 0) << "no /proc/self/io";
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        {
            // The inner block closes the stream, so the whole file is on disk before it is read.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << reads[i].content << tail;
        }
        const long long before = BytesReadSoFar();
        const std::string value = reads[i].read();
        const long long read = BytesReadSoFar() - before;
        EXPECT_EQ(value, expected[i]) << reads[i].what;
        // The bound of 1 MiB is a third of the tail, so reading only part of the tail still fails
        // the check.
        EXPECT_LT(read, 1 << 20) << reads[i].what << ": read on past the answer";
    }
}
