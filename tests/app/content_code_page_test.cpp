// The check on content in each code page: the code page chosen (command line, byte-order mark,
// CodePage= key, locale) and said in the report, the title and the names given exactly in the JSON
// report, the folder named in the content found on disk under its UTF-8 name; and the warnings for
// bytes that do not fit the code page and for a UTF-8 file read in another one.
#include <gtest/gtest.h>

#include <string>

#include "app/check/tJsonWriter.h"
#include "namelist/tContentCodePage.h"
#include "tests/app/content_check_support.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "toolkit/text/ansi_code_page.h"

namespace {

// One row of the first test: the bytes written into list.txt, the environment and command line
// that pick the code page, and the UTF-8 text and code page the reports must show.
struct CodePageCase {
    const char* name;
    const char* lang;
    unsigned commandLine; // --codepage; 0: none
    std::string title;    // the bytes list.txt holds
    std::string entry;
    // The folder name as bytes inside the entry's WH_Data path; folderText is the same name in
    // UTF-8, used for the directory made on disk and for the script's path.
    std::string folder;
    std::string extra;     // "BOM", or a key line of the title section
    std::string titleText; // what the report must give (UTF-8)
    std::string entryText;
    std::string folderText;
    // The number the JSON report must give as codePage; said is the text that must follow "read in
    // code page " in the text report.
    int page;
    std::string said;
};

// In CodePageKey the locale alone would give 932, yet the key's 1251 is reported. In CommandLine
// the key says 932 and the flag says 1251, and 1251 is reported.
const CodePageCase kCases[] = {
    {"Cyrillic1251", "ru_RU.UTF-8", 0, "\xCB\xF3\xED\xED\xE0\xFF \xE8\xE3\xF0\xE0", "\xC8\xE3\xF0\xFB",
     "\xC8\xE3\xF0\xFB", "", "Лунная игра", "Игры", "Игры", 1251,
     "1251 (Cyrillic), from the locale (LANG=ru_RU.UTF-8)"},
    {"Japanese932", "ja_JP.UTF-8", 0, "\x95\x5C\x8E\xA6\x83\x5C\x83t\x83g", "\x95\x5C\x8Cv\x8EZ", "\x95\x5C\x8Cv\x8EZ",
     "", "表示ソフト", "表計算", "表計算", 932, "932 (Japanese), from the locale (LANG=ja_JP.UTF-8)"},
    {"Chinese936", "zh_CN.UTF-8", 0, "\xD3\xCE\xCF\xB7\xB2\xCB\xB5\xA5", "\xD3\xCE\xCF\xB7", "\xD3\xCE\xCF\xB7", "",
     "游戏菜单", "游戏", "游戏", 936, "936 (Simplified Chinese), from the locale (LANG=zh_CN.UTF-8)"},
    {"Chinese950", "zh_TW.UTF-8", 0, "\xA5\x5C\xAF\xE0\xAA\xED", "\xA5\x5C\xAF\xE0", "\xA5\x5C\xAF\xE0", "", "功能表",
     "功能", "功能", 950, "950 (Traditional Chinese), from the locale (LANG=zh_TW.UTF-8)"},
    {"Korean949", "ko_KR.UTF-8", 0, "\xB0\xD4\xC0\xD3 \xB8\xDE\xB4\xBA", "\xB0\xD4\xC0\xD3", "\xB0\xD4\xC0\xD3", "",
     "게임 메뉴", "게임", "게임", 949, "949 (Korean), from the locale (LANG=ko_KR.UTF-8)"},
    {"Greek1253", "el_GR.UTF-8", 0, "\xD0\xE1\xE9\xF7\xED\xDF\xE4\xE9\xE1", "\xCF\xEB\xF5\xEC\xF0\xDF\xE1",
     "\xCF\xEB\xF5\xEC\xF0\xDF\xE1", "", "Παιχνίδια", "Ολυμπία", "Ολυμπία", 1253,
     "1253 (Greek), from the locale (LANG=el_GR.UTF-8)"},
    {"Hebrew1255", "he_IL.UTF-8", 0, "\xEE\xF9\xE7\xF7\xE9\xED", "\xF9\xEC\xE5\xED", "\xF9\xEC\xE5\xED", "", "משחקים",
     "שלום", "שלום", 1255, "1255 (Hebrew), from the locale (LANG=he_IL.UTF-8)"},
    {"Thai874", "th_TH.UTF-8", 0, "\xE0\xA1\xC1", "\xE0\xC1\xB9\xD9", "\xE0\xC1\xB9\xD9", "", "เกม", "เมนู", "เมนู", 874,
     "874 (Thai), from the locale (LANG=th_TH.UTF-8)"},
    {"Western1252", "C", 0,
     "\xDC"
     "ber Spiele",
     "\xDC"
     "ber",
     "\xDC"
     "ber",
     "", "Über Spiele", "Über", "Über", 1252, "1252 (Western), from the locale (LANG=C)"},
    {"ByteOrderMark", "ja_JP.UTF-8", 0, "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B \xE8\xA1\xA8",
     "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", "BOM",
     "Игры 表", "Ελλάδα", "Ελλάδα", 65001, "65001 (UTF-8), from the UTF-8 byte-order mark at the start of list.txt"},
    // CodePage= and --codepage come before the locale, --codepage before the key.
    {"CodePageKey", "ja_JP.UTF-8", 0, "\xCB\xF3\xED\xED\xE0\xFF \xE8\xE3\xF0\xE0", "\xC8\xE3\xF0\xFB",
     "\xC8\xE3\xF0\xFB", "CodePage=1251", "Лунная игра", "Игры", "Игры", 1251,
     "1251 (Cyrillic), from list.txt's CodePage=1251"},
    {"CommandLine", "ja_JP.UTF-8", 1251, "\xCB\xF3\xED\xED\xE0\xFF \xE8\xE3\xF0\xE0", "\xC8\xE3\xF0\xFB",
     "\xC8\xE3\xF0\xFB", "CodePage=932", "Лунная игра", "Игры", "Игры", 1251,
     "1251 (Cyrillic), from the command line (--codepage 1251)"},
};

// The locale and the command line's code page for one case, put back afterwards.
class CodePageScope {
public:
    // LC_ALL and LC_CTYPE are cleared because either would override LANG, so LANG alone decides
    // the locale; m_Old records the ANSI code page before anything changes.
    CodePageScope(const char* lang, unsigned commandLine)
        : m_All("LC_ALL", nullptr)
        , m_Ctype("LC_CTYPE", nullptr)
        , m_Lang("LANG", lang)
        , m_Old(toolkit::text::AnsiCodePage())
    {
        SetCommandLineCodePage(commandLine);
    }
    ~CodePageScope()
    {
        // 0 means no --codepage, as in the table, so the next case starts without one.
        SetCommandLineCodePage(0);
        // The code page saved at construction is put back, so one case's code page does not carry
        // over into the next case or test.
        toolkit::text::SetAnsiCodePage(m_Old);
    }

private:
    // Built in this order and destroyed in reverse after the destructor body, so the environment
    // is restored after the code page.
    fixtures::ScopedEnv m_All, m_Ctype, m_Lang;
    unsigned m_Old;
};

// A good folder whose list.txt is replaced by one entry that starts WH_Data\<folder>\run.sh, the
// folder made on disk under its UTF-8 name.
bool WriteFolder(const std::string& root, const std::string& head, const std::string& title, const std::string& extra,
                 const std::string& entry, const std::string& folder, const std::string& folderText)
{
    // Starts from a complete folder, then overwrites list.txt and the script; any failed write
    // makes the whole call false.
    if (!checks::WriteGoodFolder(root))
        return false;
    // With head "" and extra "CodePage=1251" the file is
    // "[Wrenhollow]\r\nTitle=T\r\nCodePage=1251\r\n\r\n<E><WH_Data\\F><run.sh><N><R><><E>\r\n";
    // the entry bytes fill the first and last fields, and an empty extra leaves an empty line.
    const std::string list = head + "[Wrenhollow]\r\nTitle=" + title + "\r\n" + extra + "\r\n\r\n<" + entry +
                             "><WH_Data\\" + folder + "><run.sh><N><R><><" + entry + ">\r\n";
    // The script goes into the directory named by the UTF-8 text, not by the raw bytes in
    // list.txt.
    return fixtures::WriteTextFile(root + "/WH_Data/list.txt", list) &&
           checks::WriteScript(root, "../" + folderText + "/run.sh");
}

TEST(ContentCodePage, EachCodePageGivesTheExactTitleAndNamesAndFindsTheFolder)
{
    for (const CodePageCase& c : kCases) {
        SCOPED_TRACE(c.name);
        fixtures::ScratchDir dir;
        // "BOM" is a flag, not text: such a row writes the three mark bytes before the section and
        // no key line.
        const bool bom = c.extra == "BOM";
        ::mkdir((dir.Path() + "/WH_Data").c_str(), 0755);
        ::mkdir((dir.Path() + "/WH_Data/" + c.folderText).c_str(), 0755);
        ASSERT_TRUE(WriteFolder(dir.Path(), bom ? "\xEF\xBB\xBF" : "", c.title, bom ? "" : c.extra, c.entry, c.folder,
                                c.folderText));
        // Made after the folder is written and before the check, and living to the end of the
        // iteration, so each case runs in its own locale and flag.
        CodePageScope scope(c.lang, c.commandLine);
        const checks::Checked checked = checks::CheckIn(dir.Path());
        EXPECT_EQ(checked.status, 0) << checked.text;
        // A plain substring search, so key and spacing must match the writer's output exactly, for
        // example "codePage": 1251.
        EXPECT_NE(checked.json.find("\"codePage\": " + std::to_string(c.page)), std::string::npos) << checked.json;
        // Quote escapes the expected text the same way the writer does, so non-ASCII text is
        // compared as the report emits it.
        EXPECT_NE(checked.json.find("\"text\": " + tJsonWriter::Quote(c.titleText)), std::string::npos) << checked.json;
        EXPECT_NE(checked.json.find("\"name\": " + tJsonWriter::Quote(c.entryText)), std::string::npos) << checked.json;
        // The backslashes of the path appear escaped in the JSON, which Quote reproduces.
        EXPECT_NE(checked.json.find(tJsonWriter::Quote("WH_Data\\" + c.folderText + "\\run.sh")), std::string::npos)
            << checked.json;
        // For CodePageKey this looks for "read in code page 1251 (Cyrillic), from list.txt's
        // CodePage=1251".
        EXPECT_NE(checked.text.find("read in code page " + c.said), std::string::npos) << checked.text;
        EXPECT_NE(checked.text.find("'" + c.titleText + "'"), std::string::npos) << checked.text;
        // Neither of the warnings the second test expects may appear for text that fits its code
        // page.
        EXPECT_EQ(checked.text.find("leaves undefined"), std::string::npos) << checked.text;
        EXPECT_EQ(checked.text.find("is UTF-8 text"), std::string::npos) << checked.text;
    }
}

// A whole list.txt and one line the text report must contain for it.
struct WarningCase {
    const char* name;
    const char* lang;
    std::string list; // the whole of list.txt
    std::string says;
};

// Each row breaks one rule: a byte the page leaves undefined, a lead byte cut off, an undefined
// byte in the title, UTF-8 read in 1252, and a CodePage value the menu does not read.
const WarningCase kWarnings[] = {
    {"UndefinedByte", "C", "<A\x81><WH_Data\\bin><alpha.sh><N><R><><>\r\n",
     "record 1 (A\xEF\xBF\xBD): the field Name holds 1 byte that code page 1252 (Western) leaves undefined"},
    {"LeadByteWithoutTrail", "ja_JP.UTF-8", "<Ab\x82><WH_Data\\bin><alpha.sh><N><R><><>\r\n",
     "the field Name holds 1 lead byte without the trail byte of code page 932 (Japanese)"},
    {"UndefinedTitle", "el_GR.UTF-8", "[Wrenhollow]\r\nTitle=\xAA\r\n<A><WH_Data\\bin><alpha.sh><N><R><><>\r\n",
     "the Title holds 1 byte that code page 1253 (Greek) leaves undefined"},
    {"Utf8WithoutMark", "C",
     "[Wrenhollow]\r\nTitle=\xC3\x9C"
     "ber\r\n<A><WH_Data\\bin><alpha.sh><N><R><><>\r\n",
     "the file is UTF-8 text with letters beyond ASCII, but the menu reads it in code page 1252 (Western)"},
    {"UnknownCodePage", "C", "[Wrenhollow]\r\nCodePage=437\r\n<A><WH_Data\\bin><alpha.sh><N><R><><>\r\n",
     "CodePage is '437', which names no code page the menu reads"},
};

TEST(ContentCodePage, BytesThatDoNotFitAreNamed)
{
    for (const WarningCase& c : kWarnings) {
        SCOPED_TRACE(c.name);
        fixtures::ScratchDir dir;
        // The good folder's list.txt is overwritten whole, so the row's text is the only list the
        // check sees.
        ASSERT_TRUE(checks::WriteGoodFolder(dir.Path()));
        ASSERT_TRUE(fixtures::WriteTextFile(dir.Path() + "/WH_Data/list.txt", c.list));
        // No command-line code page, so only the locale or the list's own key can choose.
        CodePageScope scope(c.lang, 0);
        const checks::Checked checked = checks::CheckIn(dir.Path());
        EXPECT_NE(checked.text.find(c.says), std::string::npos) << checked.text;
        EXPECT_EQ(checked.status, 0) << checked.text; // warnings only
    }
}

} // namespace
