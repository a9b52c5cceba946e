// The menu's own options (--check, --json), its help text and version.
#include "app/VestibuleCommandLine.h"

#include "app/MainLayout.h"

#ifndef VESTIBULE_VERSION
#define VESTIBULE_VERSION "unknown"
#endif

namespace {

using toolkit::options::Takes;

CVestibuleCommandLineInfo& Menu(CCommandLineInfo& info) { return static_cast<CVestibuleCommandLineInfo&>(info); }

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

} // namespace

CVestibuleCommandLineInfo::CVestibuleCommandLineInfo() { m_ScaledArea = CSize(kAreaWidth, kAreaHeight); }

std::vector<CCommandLineInfo::Row> CVestibuleCommandLineInfo::ProgramOptions() const
{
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
    };
}

toolkit::options::ParseError CVestibuleCommandLineInfo::CheckTogether() const
{
    if (m_Json && !m_Check)
        return {"--json goes only with --check"};
    if (m_Check && !m_CheckDir.empty() && !m_ContentDir.empty())
        return {"--check: give the folder once, with --check DIR or with -C DIR"};
    return {};
}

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
