// Which code page the content's text is in, decided once before list.txt is read: --codepage on
// the command line, else a UTF-8 byte-order mark at the start of list.txt, else a CodePage=N key in
// its title section (the original reader ignores keys it does not know), else the code page Windows
// takes for the user's locale. The choice becomes the process's ANSI code page.
#pragma once

#include <string>

enum class tCodePageReason { CommandLine, ByteOrderMark, ListKey, Locale };

struct tCodePageChoice {
    unsigned page = 1252;
    tCodePageReason reason = tCodePageReason::Locale;
    // What decided: "--codepage 932", "CodePage=936", "LANG=ru_RU.UTF-8"; empty for a byte-order
    // mark or when no locale variable is set.
    std::string detail;
    // A CodePage= value that names no code page this program reads (the next way decided then).
    std::string badKey;
};

// The key of the title section that names the code page.
inline constexpr const char* kCodePageKey = "CodePage";

// The code page given on the command line; 0: none.
void SetCommandLineCodePage(unsigned page);
// Makes the choice for the list file `listFile` (a backslash path), sets the process's ANSI code
// page to it and keeps it for ContentCodePageChoice.
const tCodePageChoice& ChooseContentCodePage(const char* listFile);
// The last choice made (the locale's code page before any).
const tCodePageChoice& ContentCodePageChoice();
// One line for people: "932 (Japanese), from the locale (LANG=ja_JP.UTF-8)".
std::string DescribeCodePageChoice(const tCodePageChoice& choice);
