// tNameList's entries: loading, the getters and their index rules, and the sound handling of
// files the original reader mishandled.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "support/tErrorLog.h"
#include "tests/fixtures/diag_capture.h"
#include "tests/namelist/name_list_fixture.h"

using fixtures::Caption;
using fixtures::Entry;
using fixtures::ListRecord;
using namelisttest::LoadedList;

namespace {

// Copies into a buffer of kPathSize and returns the text up to the first zero byte; the index is
// passed straight through, so GetProgram's own rule decides which entry -1 or an index past the
// count reads.
std::string Program(tNameList& list, int index)
{
    char buffer[tNameList::kPathSize];
    list.GetProgram(buffer, sizeof buffer, index);
    return buffer;
}

// GetInfo maps only -1 to the selection: an index at or past the count comes back as an empty
// string, as the getter tests check.
std::string Info(tNameList& list, int index)
{
    char buffer[tNameList::kInfoSize];
    list.GetInfo(buffer, sizeof buffer, index);
    return buffer;
}

// GetFolder takes no index, so this always reads the selected entry.
std::string Folder(tNameList& list)
{
    char buffer[tNameList::kPathSize];
    list.GetFolder(buffer, sizeof buffer);
    return buffer;
}

// Keeps both bytes, zero bytes included, so a one-character field followed by a zero byte can be
// told from an empty field; building the string from the pointer alone would stop at the first
// zero.
std::string Bytes2(const char b[2]) { return std::string(b, 2); }

std::string Button(tNameList& list, int index)
{
    // Prefilled with 'x' so that a getter that writes nothing shows up as "xx" instead of passing
    // for an empty field.
    char buffer[2] = {'x', 'x'};
    list.GetButton(buffer, index);
    return Bytes2(buffer);
}

std::string Initial(tNameList& list, int index)
{
    char buffer[2] = {'x', 'x'};
    list.GetInitial(buffer, index);
    return Bytes2(buffer);
}

// Binary mode keeps line ends as they were written; if the file can't be opened the result is an
// empty string, so the log check below fails instead of matching.
std::string FileText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(NameListLoad, EntriesKeepFileOrderAndTheirFields)
{
    // The record's fields in order are name, folder, program, start mode, button, a sixth field no
    // getter reads here, and info; the CR LF inside the info stays within that one field.
    LoadedList l({ListRecord{"Run Me", "C:\\Games\\Moon", "moon.exe -full", "c", "r", "spare", "Line one\r\nLine two"},
                  ListRecord{"Setup", "D:\\Setup", "setup.exe", "N", "I", "", "Installs it"}, Caption("Extras")});
    tNameList& list = l.list;
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(*list.GetEntry(0), "Run Me");
    EXPECT_EQ(*list.GetEntry(1), "Setup");
    EXPECT_EQ(*list.GetEntry(2), "Extras");
    // GetEntry gives null outside 0 to count - 1 instead of falling back to the selection.
    EXPECT_EQ(list.GetEntry(-1), nullptr);
    EXPECT_EQ(list.GetEntry(3), nullptr);
    EXPECT_EQ(list.GetSelected(), 0);
    // Right after Load the selection is entry 0, so GetFolder reads "Run Me".
    EXPECT_EQ(Folder(list), "C:\\Games\\Moon");
    EXPECT_EQ(Program(list, 0), "moon.exe -full");
    EXPECT_EQ(Info(list, 0), "Line one\r\nLine two");
    // A lower-case "c" counts as start after close; "N" does not.
    EXPECT_TRUE(list.IsStartAfterClose(0));
    EXPECT_FALSE(list.IsStartAfterClose(1));
    // The button is copied as stored, lower case included, followed by a zero byte.
    EXPECT_EQ(Button(list, 0), std::string("r\0", 2));
    EXPECT_EQ(Button(list, 1), std::string("I\0", 2));
    EXPECT_FALSE(list.IsCaption(0));
    EXPECT_TRUE(list.IsCaption(2));
    // Initials: the name's first character; captions have none.
    EXPECT_EQ(Initial(list, 0), std::string("R\0", 2));
    EXPECT_EQ(Initial(list, 1), std::string("S\0", 2));
    EXPECT_EQ(Initial(list, 2), std::string("\0\0", 2));
}

TEST(NameListGetters, EachGetterHasItsOwnIndexRule)
{
    LoadedList l(namelisttest::Names{"Alpha", "Bravo", "Charlie"});
    tNameList& list = l.list;
    list.Select(1);
    // GetProgram: -1 or at/beyond the count means the selection.
    EXPECT_EQ(Program(list, -1), "Bravo.exe");
    EXPECT_EQ(Program(list, 3), "Bravo.exe");
    EXPECT_EQ(Program(list, 99), "Bravo.exe");
    EXPECT_EQ(Program(list, 2), "Charlie.exe");
    // GetInfo: -1 means the selection; beyond the count there is no entry.
    EXPECT_EQ(Info(list, -1), "Info of Bravo");
    EXPECT_EQ(Info(list, 0), "Info of Alpha");
    EXPECT_EQ(Info(list, 3), "");
    // GetFolder always reads the selection.
    EXPECT_EQ(Folder(list), "Programs\\Bravo");
    // GetButton and GetInitial take the index as it is.
    EXPECT_EQ(Initial(list, 2), std::string("C\0", 2));
    EXPECT_EQ(Initial(list, 3), std::string("\0\0", 2));
    // -1 is not mapped to the selection here: both bytes come back zero instead of Bravo's button.
    EXPECT_EQ(Button(list, -1), std::string("\0\0", 2));
}

TEST(NameListGetters, StartAfterCloseTakesTheLastEntryBeyondTheCountAndTheSelectionBelowZero)
{
    LoadedList l(
        {Entry("A", "", "R", "N"), Entry("B", "", "R", "c"), Entry("C", "", "R", "C"), Entry("D", "", "R", "X")});
    tNameList& list = l.list;
    list.Select(1);
    EXPECT_TRUE(list.IsStartAfterClose(-1)); // the selection: "c"
    EXPECT_TRUE(list.IsStartAfterClose(2));  // "C"
    EXPECT_FALSE(list.IsStartAfterClose(3)); // "X"
    EXPECT_FALSE(list.IsStartAfterClose(4)); // beyond: the last, "X"
    list.Select(3);
    EXPECT_FALSE(list.IsStartAfterClose(-1));
    // Each Select moves what -1 reads: D's "X" and then A's "N" are both read as not after close.
    list.Select(0);
    EXPECT_FALSE(list.IsStartAfterClose(-1));
}

TEST(NameListGetters, CopiesAreCutAndAlwaysEndInAZeroByte)
{
    LoadedList l({ListRecord{"Name", "FolderName", "ProgramName", "N", "R", "", "InfoText"}});
    tNameList& list = l.list;
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // A size of 5 holds four characters and the zero byte; the three bytes past the given size
    // stay 'x', so the copy writes no further than the size it is told.
    list.GetProgram(buffer, 5, -1);
    EXPECT_EQ(std::string(buffer, 8), std::string("Prog\0xxx", 8));
    std::memset(buffer, 'x', sizeof buffer);
    list.GetFolder(buffer, 8);
    EXPECT_EQ(std::string(buffer, 8), std::string("FolderN\0", 8));
    std::memset(buffer, 'x', sizeof buffer);
    list.GetInfo(buffer, 6, -1);
    EXPECT_EQ(std::string(buffer, 8), std::string("InfoT\0xx", 8));
    // Shorter texts fill the rest of the buffer with zero bytes.
    std::memset(buffer, 'x', sizeof buffer);
    // Index 5 is past the only entry, so GetInfo yields an empty text and all eight bytes become
    // zero.
    list.GetInfo(buffer, 8, 5);
    EXPECT_EQ(std::string(buffer, 8), std::string(8, '\0'));
}

TEST(NameListMends, ARecordWithAnEmptyNameAddsNoEntryAndShiftsNothing)
{
    LoadedList l({ListRecord{"First", "F1", "p1.exe", "C", "R", "", "info 1"},
                  ListRecord{"", "F-none", "none.exe", "N", "I", "", "info none"},
                  ListRecord{"Third", "F3", "p3.exe", "N", "I", "", "info 3"},
                  ListRecord{"Fourth", "F4", "", "C", "R", "", "info 4"}});
    tNameList& list = l.list;
    // The record with an empty name is dropped, so four records give three entries.
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(*list.GetEntry(1), "Third");
    list.Select(1);
    // Folder F3 shows that the third record's fields moved to index 1 along with its name, and
    // nothing of the dropped record took their place.
    EXPECT_EQ(Folder(list), "F3");
    EXPECT_EQ(Program(list, 1), "p3.exe");
    EXPECT_EQ(Info(list, 1), "info 3");
    EXPECT_FALSE(list.IsStartAfterClose(1));
    EXPECT_EQ(Button(list, 1), std::string("I\0", 2));
    // The last record's fields are its own, and it is a caption because its own Program is empty.
    EXPECT_TRUE(list.IsCaption(2));
    EXPECT_EQ(Info(list, 2), "info 4");
    EXPECT_TRUE(list.IsStartAfterClose(2));
}

TEST(NameListMends, StartModeAndButtonAreTheirRecordsFirstCharacter)
{
    LoadedList l({ListRecord{"Long", "", "a.exe", "Close", "Run", "", ""},
                  ListRecord{"Empty", "", "b.exe", "", "", "", ""}, ListRecord{"Next", "", "c.exe", "c", "r", "", ""}});
    tNameList& list = l.list;
    // Only the first character of "Close" and "Run" is kept, so the button is "R" and a zero byte.
    EXPECT_TRUE(list.IsStartAfterClose(0));
    EXPECT_EQ(Button(list, 0), std::string("R\0", 2));
    EXPECT_FALSE(list.IsStartAfterClose(1));
    // Empty fields give not after close and two zero bytes.
    EXPECT_EQ(Button(list, 1), std::string("\0\0", 2));
    // Nothing of the longer or empty fields moved into the next record.
    EXPECT_TRUE(list.IsStartAfterClose(2));
    EXPECT_EQ(Button(list, 2), std::string("r\0", 2));
}

TEST(NameListMends, ThereIsNoRecordLimit)
{
    // 40 records on one line, no line feed at all: the original reader had room for 10.
    std::string text = "[Wrenhollow]\rTitle=One line\r";
    // Each record is seven angle-bracketed fields with an empty sixth, all on the one line after
    // the CR-ended header.
    for (int i = 0; i < 40; ++i)
        text += "<Entry " + std::to_string(i) + "><F" + std::to_string(i) + "><p" + std::to_string(i) +
                ".exe><N><R><><Info " + std::to_string(i) + ">";
    fixtures::ScratchDir dir;
    fixtures::WriteTextFile(dir / "list.txt", text);
    tNameList list;
    CRect rect = namelisttest::ListRect();
    // Setup gets no device context, background or palette, so loading needs no drawing at all.
    list.Setup(nullptr, &rect, nullptr, nullptr, 45);
    ASSERT_TRUE(list.Load((dir / "list.txt").c_str()));
    ASSERT_EQ(list.GetCount(), 40);
    EXPECT_EQ(*list.GetEntry(39), "Entry 39");
    EXPECT_EQ(Program(list, 39), "p39.exe");
    EXPECT_EQ(Info(list, 39), "Info 39");
}

TEST(NameListMends, LongFieldsAreCutToTheirBuffers)
{
    LoadedList l({ListRecord{std::string(260, 'N'), std::string(300, 'F'), std::string(300, 'P'), "C", "R",
                             std::string(300, 'S'), std::string(1600, 'I')},
                  Entry("After")});
    tNameList& list = l.list;
    ASSERT_EQ(list.GetCount(), 2);
    // Overlong fields are cut to 249 characters for the name, 259 for folder and program and 1559
    // for info; the excess is dropped instead of running into the next record, which still loads
    // as "After".
    EXPECT_EQ(list.GetEntry(0)->GetLength(), 249);
    EXPECT_EQ(Folder(list), std::string(259, 'F'));
    EXPECT_EQ(Program(list, 0), std::string(259, 'P'));
    EXPECT_EQ(Info(list, 0), std::string(1559, 'I'));
    EXPECT_EQ(*list.GetEntry(1), "After");
    EXPECT_EQ(Program(list, 1), "After.exe");
}

TEST(NameListMends, AMissingListGivesAnEmptyListAndAnErrorLogLine)
{
    fixtures::ScratchDir dir;
    fixtures::DiagCapture diag;
    tNameList list;
    CRect rect = namelisttest::ListRect();
    list.Setup(nullptr, &rect, nullptr, nullptr, 45);
    const std::string missing = dir / "WH_Data\\list.txt";
    // Load returns false, and the list is left with no entries instead of stale ones.
    EXPECT_FALSE(list.Load(missing.c_str()));
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_FALSE(diag.Events().empty());
    EXPECT_NE(diag.Events().back().text.find(missing), std::string::npos) << diag.Events().back().text;
    // The same path also lands in the error log file at tErrorLog::s_LogPath, not only in the
    // captured diagnostics.
    EXPECT_NE(FileText(tErrorLog::s_LogPath).find(missing), std::string::npos);

    // The list goes on working, empty.
    list.SetActive(TRUE);
    // Painting, a key and a Select on the empty list must all return without effect: the selection
    // stays 0 and the getters give empty or false.
    list.Paint(nullptr, -1);
    list.OnKeyDown(0x28);
    list.Select(3);
    EXPECT_EQ(list.GetSelected(), 0);
    EXPECT_EQ(Program(list, -1), "");
    EXPECT_FALSE(list.IsStartAfterClose(-1));

    // A folder in the file's place can't be read either.
    EXPECT_FALSE(list.Load(dir.Path().c_str()));
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(NameListMends, ASecondLoadReplacesTheEntries)
{
    LoadedList l(namelisttest::Names{"Alpha", "Bravo"});
    fixtures::ScratchDir dir;
    fixtures::ListFile file;
    file.records = {Entry("Other")};
    fixtures::WriteListFile(dir / "list.txt", file);
    ASSERT_TRUE(l.list.Load((dir / "list.txt").c_str()));
    ASSERT_EQ(l.list.GetCount(), 1);
    EXPECT_EQ(*l.list.GetEntry(0), "Other");
    // Other's info is empty, not Alpha's, so nothing of the first load's fields carries over.
    EXPECT_EQ(Info(l.list, 0), "");
}

TEST(NameListLoad, TheFileIsFoundThroughABackslashPathWithoutCase)
{
    fixtures::ScratchDir dir;
    std::filesystem::create_directory(dir / "WH_Data");
    fixtures::ListFile file;
    file.records = {Entry("Found")};
    fixtures::WriteListFile(dir / "WH_Data/list.txt", file);
    tNameList list;
    CRect rect = namelisttest::ListRect();
    list.Setup(nullptr, &rect, nullptr, nullptr, 45);
    // The file lies at WH_Data/list.txt; the path given uses backslashes and other letter cases,
    // and Load still finds it.
    EXPECT_TRUE(list.Load((dir.Path() + "\\wh_data\\LIST.TXT").c_str()));
    EXPECT_EQ(list.GetCount(), 1);
}
