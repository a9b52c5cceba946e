// The record layer of list.txt: the state machine over bytes, as a table of inputs and the records
// they give.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "namelist/tListRecords.h"
#include "tests/fixtures/list_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

using Fields = std::array<std::string, 7>;

// The order matches the seven bracketed fields of a record, so the tables below compare plain
// arrays of strings.
Fields FieldsOf(const tListRecord& r) { return {r.Name, r.Folder, r.Program, r.StartMode, r.Button, r.Spare, r.Info}; }

// The whole text goes in one Feed call; Records() also holds a record cut off by the end of the
// text, as the cases for files that end inside a field show.
std::vector<Fields> Parse(const std::string& text)
{
    tListRecordReader reader;
    reader.Feed(text.data(), text.size());
    std::vector<Fields> out;
    for (const tListRecord& r : reader.Records())
        out.push_back(FieldsOf(r));
    return out;
}

struct GrammarCase {
    const char* what;
    std::string input;
    std::vector<Fields> expected;
};

const Fields kOneRecord{"Name", "Folder", "Prog.exe", "C", "R", "Spare", "Info"};

std::vector<GrammarCase> GrammarCases()
{
    // Only '<' opens a field and only '>' closes one, so text and '>' between fields are skipped.
    // In the title-section case, "a<b" opens field 1 at its '<', and field 1 reads "b\r\n<F"
    // because a '<' inside a field is plain text. The fourth field keeps one character, so "<CC"
    // gives "C".
    return {
        {"one record on one line", "<Name><Folder><Prog.exe><C><R><Spare><Info>\r\n", {kOneRecord}},
        {"a record over three lines with a comment line between fields",
         "<Name>\r\n<Folder><Prog.exe>\r\nthis line is a comment\r\n<C><R><Spare><Info>\r\n",
         {kOneRecord}},
        {"text and '>' between fields are ignored",
         "<Name> > free words > <Folder><Prog.exe><C><R><Spare><Info>",
         {kOneRecord}},
        {"'<' inside a field is plain text", "<A<B><F><P><S><B><X><I>", {{"A<B", "F", "P", "S", "B", "X", "I"}}},
        {"line breaks inside a field are kept",
         "<N><F><P><C><R><S><one\r\ntwo\nthree>",
         {{"N", "F", "P", "C", "R", "S", "one\r\ntwo\nthree"}}},
        {"the file ends after the second field", "<Name><Folder>", {{"Name", "Folder", "", "", "", "", ""}}},
        {"the file ends inside the first field", "<Ab", {{"Ab", "", "", "", "", "", ""}}},
        {"the file ends inside the fourth field", "<N><F><P><CC", {{"N", "F", "P", "C", "", "", ""}}},
        {"a file of only the title section", "[Wrenhollow]\r\nTitle=Moon Valley\r\nTitleColorB=300\r\n", {}},
        {"an empty file", "", {}},
        {"three records on one line and no line feed",
         "<A><1><a.exe><C><R><><i1><B><2><b.exe><N><I><><i2><C><3><><N><I><><i3>",
         {{"A", "1", "a.exe", "C", "R", "", "i1"},
          {"B", "2", "b.exe", "N", "I", "", "i2"},
          {"C", "3", "", "N", "I", "", "i3"}}},
        {"lines ending in CR alone",
         "<A><><a><><><><>\r<B><><b><><><><>\r",
         {{"A", "", "a", "", "", "", ""}, {"B", "", "b", "", "", "", ""}}},
        {"a '<' in the title section starts a record",
         "[Wrenhollow]\r\nTitle=a<b\r\n<F><P><C><R><S>",
         {{"b\r\n<F", "P", "C", "R", "S", "", ""}}},
        {"text around records",
         "Intro text\r\n<N><F><P><C><R><S><I>\r\nOutro text\r\n",
         {{"N", "F", "P", "C", "R", "S", "I"}}},
        {"empty fields", "<><><><><><><>", {{"", "", "", "", "", "", ""}}},
    };
}

} // namespace

TEST(ListRecordGrammar, EachCaseGivesItsRecords)
{
    for (const GrammarCase& c : GrammarCases())
        EXPECT_EQ(Parse(c.input), c.expected) << c.what;
}

// The state is 0 outside a record, 2k - 1 inside field k and 2k in the gap after it. For "x<N>y<F"
// that gives 0, 1, 1, 2, 2, 3, 3.
TEST(ListRecordGrammar, TheStateWalksThroughFieldsAndGaps)
{
    tListRecordReader reader;
    const std::string text = "x<N>y<F";
    const int expected[] = {0, 1, 1, 2, 2, 3, 3};
    for (std::size_t i = 0; i < text.size(); ++i) {
        reader.Feed(text[i]);
        EXPECT_EQ(reader.State(), expected[i]) << "after byte " << i;
    }
    // These 16 bytes close field 2 and add the five remaining fields; the seventh '>' returns the
    // state to 0.
    reader.Feed("><P><S><B><X><I>", 16);
    EXPECT_EQ(reader.State(), 0);
}

// The limits kept are Name 249, Folder, Program and Spare 259, Info 1559, and one character each
// for StartMode and Button ("Close" gives "C", "Run" gives "R").
TEST(ListRecordGrammar, LongFieldsAreCutToWhatTheListKeeps)
{
    const std::string name(300, 'n');
    const std::string folder(400, 'f');
    const std::string program(270, 'p');
    const std::string spare(600, 's');
    const std::string info(2000, 'i');
    const auto records = Parse("<" + name + "><" + folder + "><" + program + "><Close><Run><" + spare + "><" + info +
                               "><Next><><><><><><>");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][0], std::string(249, 'n'));
    EXPECT_EQ(records[0][1], std::string(259, 'f'));
    EXPECT_EQ(records[0][2], std::string(259, 'p'));
    EXPECT_EQ(records[0][3], "C");
    EXPECT_EQ(records[0][4], "R");
    EXPECT_EQ(records[0][5], std::string(259, 's'));
    EXPECT_EQ(records[0][6], std::string(1559, 'i'));
    // The cut-off rest is read and dropped: the next record is intact.
    EXPECT_EQ(records[1][0], "Next");
    // What each field held before it was cut.
    tListRecordReader reader;
    const std::string text = "<" + name + "><" + folder + "><" + program + "><Close><Run><" + spare + "><" + info + ">";
    reader.Feed(text.data(), text.size());
    ASSERT_EQ(reader.Records().size(), 1u);
    // Lengths holds each field's full length before the cut: "Close" is 5 and "Run" is 3.
    const std::array<std::size_t, 7> lengths = {300, 400, 270, 5, 3, 600, 2000};
    EXPECT_EQ(reader.Records()[0].Lengths, lengths);
}

TEST(ListRecordFile, ReadsAFileAndFailsForAMissingOne)
{
    fixtures::ScratchDir dir;
    fixtures::ListFile file;
    file.records = {fixtures::Entry("One", "first"), fixtures::Caption("Two")};
    ASSERT_TRUE(fixtures::WriteListFile(dir / "list.txt", file));
    std::vector<tListRecord> records;
    ASSERT_TRUE(ReadListRecords((dir / "list.txt").c_str(), records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Info, "first");
    EXPECT_EQ(records[1].Program, "");
    EXPECT_FALSE(ReadListRecords((dir / "none.txt").c_str(), records));
    // A failed read leaves the vector empty rather than holding the records of the previous read.
    EXPECT_TRUE(records.empty());
    EXPECT_FALSE(ReadListRecords(dir.Path().c_str(), records)); // a folder can't be read

    // Where the file ends: outside a record, or inside one (here inside its third field).
    int endState = -1;
    ASSERT_TRUE(ReadListRecords((dir / "list.txt").c_str(), records, &endState));
    EXPECT_EQ(endState, 0);
    ASSERT_TRUE(fixtures::WriteTextFile(dir / "cut.txt", "<One><Folder><prog"));
    ASSERT_TRUE(ReadListRecords((dir / "cut.txt").c_str(), records, &endState));
    // "<One><Folder><prog" ends inside field 3, so the state is 2 * 3 - 1 = 5, and the unfinished
    // record is still returned.
    EXPECT_EQ(endState, 5);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Program, "prog");
}

TEST(ListRecordGrammar, ARunOfBytesReadsAsTheSameBytesOneByOne)
{
    // Random texts of the bytes that matter and some that don't, fed in random runs: the records and
    // the state always match feeding byte by byte (long fields cut in both ways alike).
    std::mt19937 random(20261217);
    const char alphabet[] = {'<', '>', 'a', 'b', '\n', '\r', '\0', ' '};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const std::size_t length = random() % 3000;
        for (std::size_t i = 0; i < length; ++i) {
            // Mostly letters, so some fields pass their limits.
            const unsigned pick = random() % 40;
            // Picks 0 to 7 give the alphabet and 8 to 39 give 'x', so about 80% of the bytes are
            // letters; a run of them can pass a field's limit.
            text += pick < sizeof alphabet ? alphabet[pick] : 'x';
        }
        tListRecordReader byBytes;
        for (char c : text)
            byBytes.Feed(c);
        tListRecordReader byRuns;
        for (std::size_t at = 0; at < text.size();) {
            // A run can be 0 bytes, so Feed must accept an empty run and leave the state
            // unchanged; the loop still moves on with the next nonzero run.
            const std::size_t run = std::min<std::size_t>(text.size() - at, random() % 700);
            byRuns.Feed(text.data() + at, run);
            at += run;
        }
        ASSERT_EQ(byRuns.State(), byBytes.State()) << "round " << round;
        ASSERT_EQ(byRuns.Records().size(), byBytes.Records().size()) << "round " << round;
        for (std::size_t i = 0; i < byBytes.Records().size(); ++i)
            ASSERT_EQ(FieldsOf(byRuns.Records()[i]), FieldsOf(byBytes.Records()[i])) << "round " << round;
    }
}

TEST(ListRecordGrammar, AReaderGivenACodePageHandsOverWhatDecodingTheBytesGives)
{
    // Random texts with letters of each page, bytes it leaves undefined and fields past their limits,
    // fed in random runs and handed over at random moments: the records are those of a reader that
    // keeps the bytes, each then decoded, down to the lengths and what did not fit.
    std::mt19937 random(20261218);
    const std::vector<std::string> pieces = {"<",        ">",    "a",        "\r\n",     "\\",
                                             "\x81",     "\x98", "\xC0",     "\xDC",     "\xE9",
                                             "\x95\x5C", "\x95", "\xD0\x98", "\xE2\x82", "xyzxyzxy"};
    for (unsigned page : {1252u, 1251u, 874u, 932u, 65001u}) {
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(testing::Message() << "page " << page << ", round " << round);
            std::string text;
            const std::size_t length = random() % 4000;
            while (text.size() < length)
                text += pieces[random() % pieces.size()];

            // The expected records come from a reader without a code page, each record then
            // decoded with DecodeListRecord; the reader with a page must end in the same records.
            tListRecordReader keeping;
            keeping.Feed(text.data(), text.size());
            const int state = keeping.State();
            std::vector<tListRecord> expected = keeping.TakeRecords();
            for (tListRecord& record : expected)
                DecodeListRecord(record, page);

            tListRecordReader decoding(page);
            std::vector<tListRecord> handed;
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t run = std::min<std::size_t>(text.size() - at, random() % 300);
                decoding.Feed(text.data() + at, run);
                at += run;
                // Handing over after about one run in three checks that records taken early and
                // those taken at the end together keep their order and content.
                if (random() % 3 == 0)
                    decoding.HandOverComplete([&](tListRecord& r) { handed.push_back(r); });
            }
            // Decoding must not change how the bytes walk through fields and gaps, so both readers
            // end in the same state.
            ASSERT_EQ(decoding.State(), state);
            for (tListRecord& record : decoding.TakeRecords())
                handed.push_back(std::move(record));

            ASSERT_EQ(handed.size(), expected.size());
            for (std::size_t i = 0; i < handed.size(); ++i) {
                ASSERT_EQ(FieldsOf(handed[i]), FieldsOf(expected[i])) << "record " << i;
                ASSERT_EQ(handed[i].Lengths, expected[i].Lengths) << "record " << i;
                for (std::size_t k = 0; k < handed[i].Problems.size(); ++k) {
                    const auto& got = handed[i].Problems[k];
                    const auto& want = expected[i].Problems[k];
                    ASSERT_EQ(got.undefined, want.undefined) << "record " << i << ", field " << k + 1;
                    ASSERT_EQ(got.cutShort, want.cutShort) << "record " << i << ", field " << k + 1;
                    // The first offset of a problem is compared only where the expected field
                    // reports a problem at all.
                    if (want.Any()) {
                        ASSERT_EQ(got.firstOffset, want.firstOffset) << "record " << i << ", field " << k + 1;
                    }
                }
            }
        }
    }
}

TEST(ListRecordFile, RecordsHandedOverWhileReadingAreTheRecordsOfTheWholeFile)
{
    // More than one read's worth, with records across the reads' boundaries and a last record cut off
    // by the end of the file.
    fixtures::ScratchDir dir;
    std::string text;
    // Info grows from 0 to 89 characters and a line feed falls between Folder and Program, so
    // records cross the boundaries of the file reads at varied points.
    for (int i = 0; i < 3000; ++i)
        text += "<Name " + std::to_string(i) + "><F>\n<P><C><R><S><" +
                std::string(static_cast<std::size_t>(i % 90), 'i') + ">\r\n";
    // The file ends inside the second field of this record, which is still handed over as the last
    // one, with Folder "Fol".
    text += "<Last><Fol";
    ASSERT_TRUE(fixtures::WriteTextFile(dir / "list.txt", text));

    std::vector<Fields> handed;
    tListRecordReader whole;
    whole.Feed(text.data(), text.size());
    ASSERT_TRUE(ReadListRecords((dir / "list.txt").c_str(), [&](tListRecord& r) { handed.push_back(FieldsOf(r)); }));
    ASSERT_EQ(handed.size(), whole.Records().size());
    for (std::size_t i = 0; i < handed.size(); ++i)
        EXPECT_EQ(handed[i], FieldsOf(whole.Records()[i])) << "record " << i;
    EXPECT_EQ(handed.back()[0], "Last");
    EXPECT_EQ(handed.back()[1], "Fol");

    // Handing over leaves the record still being read.
    tListRecordReader reader;
    // 20 bytes: 15 for the complete record "A" and 5 for "<B><F", which leaves field 2 of B open
    // (state 3).
    reader.Feed("<A><><><><><><><B><F", 20);
    std::vector<std::string> names;
    reader.HandOverComplete([&](tListRecord& r) { names.push_back(r.Name); });
    EXPECT_EQ(names, std::vector<std::string>{"A"});
    // These 13 bytes finish B: its Folder becomes "Fx", joining the byte fed before the handover,
    // then P and four empty fields.
    reader.Feed("x><P><><><><>", 13);
    reader.HandOverComplete([&](tListRecord& r) { names.push_back(r.Folder); });
    EXPECT_EQ(names, (std::vector<std::string>{"A", "Fx"}));
    EXPECT_TRUE(reader.Records().empty());
}

TEST(ListRecordFile, AnOpenListFileReadsFromItsStartEachTimeUpToItsSizeWhenOpened)
{
    fixtures::ScratchDir dir;
    std::string text;
    for (int i = 0; i < 2000; ++i) // several reads' worth
        text += "<Name " + std::to_string(i) + "><F><P><C><R><S><" + std::string(40, 'i') + ">\r\n";
    ASSERT_TRUE(fixtures::WriteTextFile(dir / "list.txt", text));
    tListFile file((dir / "list.txt").c_str());
    ASSERT_TRUE(file.IsOpen());
    const auto names = [&file]() {
        std::vector<std::string> read;
        EXPECT_TRUE(file.Read([&read](tListRecord& r) { read.push_back(r.Name); }));
        return read;
    };
    const std::vector<std::string> first = names();
    ASSERT_EQ(first.size(), 2000u);
    EXPECT_EQ(names(), first);

    // Records written after the opening are not read; bytes rewritten in place are read as they are now.
    {
        std::FILE* grow = std::fopen((dir / "list.txt").c_str(), "r+b");
        ASSERT_NE(grow, nullptr);
        // This overwrites the first five bytes "<Name" in place, so the first record reads "<Now>
        // 0><F>…": its Name is "Now", " 0>" is skipped as gap text, and there are still 2000
        // records.
        std::fputs("<Now>", grow);
        std::fseek(grow, 0, SEEK_END);
        // This record lies past the size the file had when it was opened, so Read never reaches
        // it, and the last name stays the same.
        std::fputs("<Late><><><><><><>\r\n", grow);
        std::fclose(grow);
    }
    const std::vector<std::string> later = names();
    ASSERT_EQ(later.size(), 2000u);
    EXPECT_EQ(later.front(), "Now");
    EXPECT_EQ(later.back(), first.back());

    EXPECT_FALSE(tListFile((dir / "none.txt").c_str()).IsOpen());
    EXPECT_FALSE(tListFile(dir.Path().c_str()).IsOpen()); // a folder is no list file
}
