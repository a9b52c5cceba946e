// The menu's own options (--check, --json, --pictures, --entries, --speak, --no-glide), its help
// text and version.
#include "app/VestibuleCommandLine.h"

#include <unistd.h>

#include <charconv>

#include "app/MainLayout.h"
#include "toolkit/text/code_page.h"

#ifndef VESTIBULE_VERSION
// Version() returns this text when the build does not define VESTIBULE_VERSION itself.
#define VESTIBULE_VERSION "unknown"
#endif

namespace {

using toolkit::options::Takes;

// A picture per entry: a million is more than any author looks through.
constexpr int kMaxPictureEntries = 1000000;

// Every option handler receives the base CCommandLineInfo. This cast holds only because the rows
// come from CVestibuleCommandLineInfo::ProgramOptions and the object being parsed is of that
// class.
CVestibuleCommandLineInfo& Menu(CCommandLineInfo& info) { return static_cast<CVestibuleCommandLineInfo&>(info); }

// A bare --check leaves m_CheckDir empty, so FolderToEnter falls back to -C or the current
// directory. An explicit empty value such as --check= is refused. Like every handler here, it
// returns an empty string to accept the option, or the problem in words.
std::string Check(CCommandLineInfo& info, std::optional<std::string_view> dir)
{
    Menu(info).m_Check = true;
    if (dir) {
        if (dir->empty())
            return "the folder name is empty";
        Menu(info).m_CheckDir = std::string(*dir);
    }
    return "";
}

// A relative OUT is joined to the directory the program was started in. For example, "shots" given
// in /home/u becomes "/home/u/shots". An absolute OUT is kept as given.
std::string Pictures(CCommandLineInfo& info, std::optional<std::string_view> dir)
{
    if (!dir || dir->empty())
        return "the folder name is empty";
    std::string path(*dir);
    // The check enters the content folder before it runs: a relative OUT is taken from here.
    if (path.front() != '/') {
        // If the current path does not fit in 4096 bytes, getcwd returns null and the option is
        // refused with the message below.
        std::vector<char> here(4096);
        if (::getcwd(here.data(), here.size()) == nullptr)
            return "cannot tell the current directory";
        path = std::string(here.data()) + "/" + path;
    }
    Menu(info).m_PicturesDir = path;
    return "";
}

// The whole text must be a decimal number from 0 to kMaxPictureEntries. "12x" fails because end
// stops at 'x'; "-3" parses but fails count < 0. m_EntriesGiven lets CheckTogether refuse
// --entries without --pictures.
std::string Entries(CCommandLineInfo& info, std::optional<std::string_view> value)
{
    const std::string_view text = value.value_or("");
    int count = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || count < 0 ||
        count > kMaxPictureEntries)
        return "'" + std::string(text) + "' is not a number of entries from 0 to " + std::to_string(kMaxPictureEntries);
    Menu(info).m_PictureEntries = count;
    Menu(info).m_EntriesGiven = true;
    return "";
}

// The value is unsigned, so a sign makes from_chars fail. A number that parses but is not in the
// toolkit's known list is refused, and the message lists the accepted pages. A stored page reaches
// SetCommandLineCodePage in CVestibuleApp::ProcessShellCommand.
std::string CodePage(CCommandLineInfo& info, std::optional<std::string_view> value)
{
    const std::string_view text = value.value_or("");
    unsigned page = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), page);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !toolkit::text::IsKnownCodePage(page))
        return "'" + std::string(text) + "' is not a code page the menu reads (" + toolkit::text::KnownCodePageList() +
               ")";
    Menu(info).m_CodePage = page;
    return "";
}

} // namespace

CVestibuleCommandLineInfo::CVestibuleCommandLineInfo() { m_ScaledArea = CSize(kAreaWidth, kAreaHeight); }

std::vector<CCommandLineInfo::Row> CVestibuleCommandLineInfo::ProgramOptions() const
{
    // Each help text ends its lines with '\n' except the last, so the toolkit's help writer lays
    // out the lines as written here. The options with no value use lambdas that only set their
    // flag.
    return {
        {0, "check", Takes::OptionalValue, "DIR",
         "check the content folder WH_Data in DIR (default: the current\n"
         "directory, or the one given with -C) as the menu would load it,\n"
         "report what it finds and end: status 0 when the menu would run\n"
         "without an error, 1 when something would fail",
         Check},
        {0, "json", Takes::Nothing, "", "with --check: write the report as JSON",
         [](CCommandLineInfo& info, auto) {
             Menu(info).m_Json = true;
             return std::string();
         }},
        {0, "pictures", Takes::Value, "OUT",
         "with --check: draw what the menu would show as PNG files in OUT,\n"
         "with OUT/index.html, a page of them beside the report's findings;\n"
         "status 3 when they cannot all be written",
         Pictures},
        {0, "entries", Takes::Value, "N", "with --pictures: show the first N entries selected (default 100)", Entries},
        {0, "speak", Takes::Nothing, "",
         "read the menu aloud through speech-dispatcher (also on, without\n"
         "this option, while the desktop's screen reader runs)",
         [](CCommandLineInfo& info, auto) {
             Menu(info).m_Speak = true;
             return std::string();
         }},
        {0, "no-glide", Takes::Nothing, "",
         "move the list to the selection at once instead of gliding (also\n"
         "so when the desktop asks for less animation)",
         [](CCommandLineInfo& info, auto) {
             Menu(info).m_NoGlide = true;
             return std::string();
         }},
        {0, "codepage", Takes::Value, "N",
         "read the content's text in Windows code page N (1252, 1251, 932,\n"
         "65001 for UTF-8...); default: a UTF-8 byte-order mark in list.txt,\n"
         "else its CodePage=N key, else the one for the locale (LANG)",
         CodePage},
    };
}

// This runs once every option has been read, so the order of the options on the line does not
// matter. The first rule broken is the only one reported; an empty ParseError means the options
// fit together. For example, "--check --entries 5" fails the third test, since no --pictures was
// given.
toolkit::options::ParseError CVestibuleCommandLineInfo::CheckTogether() const
{
    if (m_Json && !m_Check)
        return {"--json goes only with --check"};
    if (!m_PicturesDir.empty() && !m_Check)
        return {"--pictures goes only with --check"};
    if (m_EntriesGiven && m_PicturesDir.empty())
        return {"--entries goes only with --pictures"};
    if (m_Check && !m_CheckDir.empty() && !m_ContentDir.empty())
        return {"--check: give the folder once, with --check DIR or with -C DIR"};
    return {};
}

// --check DIR wins over the base class's choice. The "--check" label names the option that gave
// the folder. MakePicturesFolder uses this folder to keep OUT out of the content.
CCommandLineInfo::Folder CVestibuleCommandLineInfo::FolderToEnter() const
{
    if (!m_CheckDir.empty())
        return {m_CheckDir, "--check"};
    return CCommandLineInfo::FolderToEnter();
}

std::string CVestibuleCommandLineInfo::ContentHelp() const
{
    return "run as if started in DIR (the folder that holds WH_Data)";
}

std::string CVestibuleCommandLineInfo::HelpHead() const
{
    return "Usage: vestibule [options]\n"
           "The start menu of Moonweir, full screen, from WH_Data in the current directory.\n";
}

std::string CVestibuleCommandLineInfo::Version() const { return VESTIBULE_VERSION; }
