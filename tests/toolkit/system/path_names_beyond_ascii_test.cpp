// Names beyond ASCII: the content's paths (decoded into UTF-8) find the names a Linux file system
// holds without regard to case in any script, and names on disk that are not UTF-8 (a medium mounted
// with a legacy character set) by their bytes and by what those bytes say in the ANSI code page.
#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/current_directory.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/toolkit/system/system_test_support.h"
#include "toolkit/system/path.h"
#include "toolkit/system/path_lookup_cache.h"
#include "toolkit/text/ansi_code_page.h"
#include "toolkit/text/code_page.h"

namespace {

using fixtures::CurrentDirectory;
using fixtures::ScratchDir;
using system_test::WriteFile;
using toolkit::system::ToPosixPath;

struct NameCase {
    unsigned codePage;   // the process's ANSI code page for the case
    std::string written; // as list.txt wrote it, in that code page
    std::string found;   // the POSIX path it finds
};

class ScopedAnsiCodePage {
public:
    explicit ScopedAnsiCodePage(unsigned page)
        : m_Old(toolkit::text::AnsiCodePage())
    {
        toolkit::text::SetAnsiCodePage(page);
    }
    ~ScopedAnsiCodePage() { toolkit::text::SetAnsiCodePage(m_Old); }

private:
    unsigned m_Old;
};

TEST(PathNamesBeyondAscii, ContentPathsFindNamesInEveryScriptWithoutCase)
{
    ScratchDir folder;
    WriteFile(folder / "WH_Data/Über/Setup.sh", "x");
    WriteFile(folder / "WH_Data/Игры/Старт.sh", "x");
    WriteFile(folder / "WH_Data/表計算/起動.sh", "x"); // 表 ends in 0x5C in 932
    WriteFile(folder / "WH_Data/Ολυμπία/ΠΑΙΧΝΊΔΙ.sh", "x");
    WriteFile(folder / "WH_Data/\xC8\xE3\xF0\xFB-1251/a.sh", "x"); // a name in 1251 bytes, not UTF-8
    CurrentDirectory here(folder.Path());
    const NameCase cases[] = {
        {1252,
         "WH_Data\\\xDC"
         "ber\\setup.sh",
         "WH_Data/Über/Setup.sh"},
        {1252,
         "wh_data\\\xDC"
         "BER\\SETUP.SH",
         "WH_Data/Über/Setup.sh"},
        {1252,
         "WH_Data\\\xFC"
         "ber\\setup.sh",
         "WH_Data/Über/Setup.sh"},
        {1251, "WH_Data\\\xC8\xc3\xD0\xDB\\\xF1\xF2\xE0\xF0\xF2.sh", "WH_Data/Игры/Старт.sh"}, // ИГРЫ\старт
        {932, "WH_Data\\\x95\x5C\x8Cv\x8EZ\x5C\x8BN\x93\xAE.sh", "WH_Data/表計算/起動.sh"},
        {936, "WH_Data\\\xB1\xED\xD3\x8B\xCB\xE3\x5C\xC6\xF0\x84\xD3.sh", "WH_Data/表計算/起動.sh"},
        {950, "WH_Data\\\xAA\xED\xADp\xBA\xE2\x5C\xB0_\xB0\xCA.sh", "WH_Data/表計算/起動.sh"},
        {1253, "WH_Data\\\xCF\xCB\xD5\xCC\xD0\xBA\xC1\x5C\xF0\xE1\xE9\xF7\xED\xDF\xE4\xE9.sh",
         "WH_Data/Ολυμπία/ΠΑΙΧΝΊΔΙ.sh"},
        // The name on disk is in 1251 bytes: the same bytes find it, and so does another case.
        {1251, "WH_Data\\\xC8\xE3\xF0\xFB-1251\\a.sh", "WH_Data/\xC8\xE3\xF0\xFB-1251/a.sh"},
        {1251, "WH_Data\\\xE8\xE3\xF0\xFB-1251\\a.sh", "WH_Data/\xC8\xE3\xF0\xFB-1251/a.sh"},
        // A name that matches nothing is kept as decoded.
        {1251, "WH_Data\\\xC8\xE3\xF0\xE0\\a.sh", "WH_Data/Игра/a.sh"},
    };
    for (const NameCase& c : cases) {
        ScopedAnsiCodePage page(c.codePage);
        const std::string path = toolkit::text::Decode(c.codePage, c.written);
        EXPECT_EQ(ToPosixPath(path), c.found) << "code page " << c.codePage << ": " << path;
        const toolkit::system::PathLookupCache cache;
        EXPECT_EQ(ToPosixPath(path), c.found) << "cached, code page " << c.codePage << ": " << path;
    }
}

} // namespace
