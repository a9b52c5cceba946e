// Platform paths to POSIX paths: backslashes, drive letters, and components matched without regard
// to case, from the root or from the current directory; each table of cases looked up both afresh
// and inside a PathLookupCache, which must give the same answers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "tests/fixtures/current_directory.h"
#include "tests/fixtures/platform_path.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/toolkit/system/system_test_support.h"
#include "toolkit/system/path.h"
#include "toolkit/system/path_lookup_cache.h"

using fixtures::CurrentDirectory;
using fixtures::ScratchDir;
using fixtures::WithBackslashes;
using system_test::WriteFile;
using toolkit::system::PathLookupCache;
using toolkit::system::ToPosixPath;

namespace {

struct PathCase {
    const char* input;
    const char* expected;
};

// Each case looked up without a cache, then twice inside one (the second time from what it
// remembers), in a fresh scope per table so that no earlier table's answers are reused.
template <class Cases>
void ExpectConversions(const Cases& cases)
{
    for (const PathCase& c : cases)
        EXPECT_EQ(ToPosixPath(c.input), c.expected) << "input: " << c.input;
    const PathLookupCache cache;
    for (int pass = 1; pass <= 2; ++pass) {
        for (const PathCase& c : cases)
            EXPECT_EQ(ToPosixPath(c.input), c.expected) << "cached, pass " << pass << ", input: " << c.input;
    }
}

class PathConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(m_Folder / "WH_Data/List.txt", "x");
        WriteFile(m_Folder / "WH_Data/Sub Dir/Anim.AVI", "x");
        WriteFile(m_Folder / "Foo", "x");
        WriteFile(m_Folder / "fOO", "x");
    }

    ScratchDir m_Folder;
};

// Relative paths, looked up from the current directory.
const PathCase kRelativeCases[] = {
    {"WH_Data\\List.txt", "WH_Data/List.txt"},
    {"WH_Data\\list.txt", "WH_Data/List.txt"},
    {"wh_data\\LIST.TXT", "WH_Data/List.txt"},
    {"WH_DATA\\sub dir\\anim.avi", "WH_Data/Sub Dir/Anim.AVI"},
    {"WH_Data/list.txt", "WH_Data/List.txt"},
    {"WH_Data\\\\list.txt", "WH_Data/List.txt"},
    {"wh_data\\", "WH_Data/"},
    {"wh_data", "WH_Data"},
    {".\\wh_data\\list.txt", "./WH_Data/List.txt"},
    {"WH_Data\\..\\wh_data\\list.txt", "WH_Data/../WH_Data/List.txt"},
    // A name that doesn't exist is kept as written, and so is everything below it.
    {"wh_data\\missing.txt", "WH_Data/missing.txt"},
    {"Missing\\wh_data\\list.txt", "Missing/wh_data/list.txt"},
    // The exact name wins; among case-only variants the first byte-wise is taken.
    {"fOO", "fOO"},
    {"Foo", "Foo"},
    {"foo", "Foo"},
    {"FOO", "Foo"},
    {"", ""},
    {"\\", "/"},
    {"C:", "/"},
    {"c:\\", "/"},
};

TEST_F(PathConversion, RelativeAndRootPathsFollowThePlatformsRules)
{
    CurrentDirectory here(m_Folder.Path());
    ExpectConversions(kRelativeCases);
}

// An ISO 9660 disc mounted without name mapping: upper-case 8.3 names with a version suffix, folders
// without one. Each name is found as the disc's own file system would present it.
TEST(PathConversionOnDisc, NamesWithAVersionSuffixMatchTheNameWithoutIt)
{
    ScratchDir disc;
    WriteFile(disc / "WH_DATA/LIST.TXT;1", "x");
    WriteFile(disc / "WH_DATA/INTRO.BMP;1", "x");
    WriteFile(disc / "WH_DATA/MUSIC.WAV;1", "x");
    WriteFile(disc / "WH_DATA/MUSIC.WAV;2", "x");
    WriteFile(disc / "WH_DATA/README.;1", "x");
    WriteFile(disc / "WH_DATA/ANIM.AVI", "x");
    WriteFile(disc / "WH_DATA/anim.avi;1", "x");
    WriteFile(disc / "WH_DATA/NOTES.TXT;X", "x");
    WriteFile(disc / "WH_DATA/SUB;1/FILE.TXT", "x");
    CurrentDirectory here(disc.Path());
    const PathCase cases[] = {
        {"WH_Data\\list.txt", "WH_DATA/LIST.TXT;1"},
        {"WH_Data\\intro.bmp", "WH_DATA/INTRO.BMP;1"},
        {"WH_Data\\music.wav", "WH_DATA/MUSIC.WAV;2"}, // the highest version, as the disc shows it
        {"WH_Data\\readme", "WH_DATA/README.;1"},      // no extension: the dot before the suffix goes
        {"WH_Data\\anim.avi", "WH_DATA/ANIM.AVI"},     // a name without suffix comes first
        {"WH_Data\\list.txt;1", "WH_DATA/LIST.TXT;1"}, // the full name still matches
        {"WH_Data\\notes.txt", "WH_DATA/notes.txt"},   // ";X" is no version
        {"WH_Data\\list", "WH_DATA/list"},             // the suffix stands for nothing else
        {"WH_Data\\sub\\file.txt", "WH_DATA/SUB;1/FILE.TXT"},
    };
    ExpectConversions(cases);
}

// Symbolic links count as the entries they are (a dangling one too); a plain file is no folder, and
// below a missing folder nothing is looked up.
TEST_F(PathConversion, LinksFilesAndMissingFoldersAreTakenAsTheyAre)
{
    ASSERT_EQ(::symlink("WH_Data", (m_Folder / "Linked").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (m_Folder / "WH_Data/Dangling").c_str()), 0);
    CurrentDirectory here(m_Folder.Path());
    const PathCase cases[] = {
        {"linked\\list.txt", "Linked/List.txt"},
        {"LINKED\\SUB DIR\\ANIM.AVI", "Linked/Sub Dir/Anim.AVI"},
        {"wh_data\\dangling", "WH_Data/Dangling"},
        {"wh_data\\dangling\\x", "WH_Data/Dangling/x"},
        {"wh_data\\list.txt\\x", "WH_Data/List.txt/x"},
        {"wh_data\\gone\\SUB DIR\\anim.avi", "WH_Data/gone/SUB DIR/anim.avi"},
        {"wh_data\\sub dir\\..\\..\\foo", "WH_Data/Sub Dir/../../Foo"},
        {"wh_data\\.\\list.txt\\", "WH_Data/./List.txt/"},
        {"wh_data\\list.txt e7", "WH_Data/list.txt e7"},
    };
    ExpectConversions(cases);
}

// Inside a scope each folder is read once: a file made meanwhile is not seen until the scope ends
// (a scope inside it shares what it knows), and a look-up on another thread is not served by it.
TEST_F(PathConversion, ACacheRemembersOnlyWithinItsScopeAndThread)
{
    CurrentDirectory here(m_Folder.Path());
    {
        const PathLookupCache cache;
        EXPECT_EQ(ToPosixPath("wh_data\\new.txt"), "WH_Data/new.txt");
        WriteFile(m_Folder / "WH_Data/NEW.TXT", "x");
        EXPECT_EQ(ToPosixPath("wh_data\\new.txt"), "WH_Data/new.txt");
        std::optional<std::string> elsewhere;
        std::thread([&] { elsewhere = ToPosixPath("wh_data\\new.txt"); }).join();
        EXPECT_EQ(elsewhere, "WH_Data/NEW.TXT");
        {
            const PathLookupCache inner; // shares the outer scope's answers
            EXPECT_EQ(ToPosixPath("wh_data\\new.txt"), "WH_Data/new.txt");
        }
        EXPECT_EQ(ToPosixPath("wh_data\\new.txt"), "WH_Data/new.txt");
    }
    EXPECT_EQ(ToPosixPath("wh_data\\new.txt"), "WH_Data/NEW.TXT");
}

TEST_F(PathConversion, LeadingBackslashOrDriveMeansTheRoot)
{
    // Looked up from elsewhere: an absolute path doesn't depend on the current directory.
    CurrentDirectory elsewhere("/");
    const std::string folder = WithBackslashes(m_Folder.Path()); // "\tmp\vestibule-..."
    const std::string expected = m_Folder.Path() + "/WH_Data/List.txt";
    for (const bool cached : {false, true}) {
        std::optional<PathLookupCache> cache;
        if (cached)
            cache.emplace();
        EXPECT_EQ(ToPosixPath(folder + "\\wh_data\\list.txt"), expected) << cached;
        EXPECT_EQ(ToPosixPath("C:" + folder + "\\wh_data\\list.txt"), expected) << cached;
        EXPECT_EQ(ToPosixPath("d:" + folder + "\\WH_DATA\\LIST.TXT"), expected) << cached;
        EXPECT_EQ(ToPosixPath(folder + "/wh_data/list.txt"), expected) << cached;
    }
}

TEST_F(PathConversion, ComponentsAboveTheFolderAreMatchedWithoutCaseToo)
{
    // "/tmp" written in capitals: no "/TMP" exists, so the lookup finds "tmp".
    std::string upper = m_Folder.Path();
    ASSERT_EQ(upper.rfind("/tmp/", 0), 0u);
    upper.replace(0, 4, "\\TMP");
    EXPECT_EQ(ToPosixPath(upper + "\\WH_DATA"), m_Folder.Path() + "/WH_Data");
}

TEST_F(PathConversion, RelativePathsAreLookedUpFromTheCurrentDirectory)
{
    CurrentDirectory here(m_Folder / "WH_Data");
    EXPECT_EQ(ToPosixPath("SUB DIR\\ANIM.avi"), "Sub Dir/Anim.AVI");
    EXPECT_EQ(ToPosixPath("..\\wh_data\\list.txt"), "../WH_Data/List.txt");
}

TEST_F(PathConversion, CurrentDirectoryFollowsTheBufferRules)
{
    CurrentDirectory here(m_Folder.Path());
    const std::string cwd = m_Folder.Path();
    const DWORD length = static_cast<DWORD>(cwd.size());

    // Room for the text and the zero: the text and its length.
    std::string buffer(length + 1, 'x');
    EXPECT_EQ(GetCurrentDirectory(length + 1, buffer.data()), length);
    EXPECT_STREQ(buffer.c_str(), cwd.c_str());

    // One byte short: the buffer is untouched, the needed size (zero included) comes back.
    std::string shortBuffer(length, 'x');
    EXPECT_EQ(GetCurrentDirectory(length, shortBuffer.data()), length + 1);
    EXPECT_EQ(shortBuffer, std::string(length, 'x'));

    // No buffer at all: asks only for the size.
    EXPECT_EQ(GetCurrentDirectory(0, nullptr), length + 1);
}

} // namespace
