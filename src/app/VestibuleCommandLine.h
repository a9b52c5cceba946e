// CVestibuleCommandLineInfo: the menu's command line. Besides the options every program of the
// toolkit takes, `--check [DIR]` checks a content folder instead of running, and `--json` writes
// that check's report as JSON.
#pragma once

#include <string>

#include "toolkit/options/command_line_info.h"

class CVestibuleCommandLineInfo : public CCommandLineInfo {
public:
    CVestibuleCommandLineInfo();

    bool m_Check = false;   // check the content folder instead of running
    std::string m_CheckDir; // the folder --check was given; empty: -C's or the current directory
    bool m_Json = false;    // the check's report as JSON

    Folder FolderToEnter() const override;

protected:
    std::vector<Row> ProgramOptions() const override;
    toolkit::options::ParseError CheckTogether() const override;
    std::string ContentHelp() const override;
    std::string HelpHead() const override;
    std::string ProgramName() const override { return "vestibule"; }
    std::string Version() const override;
};
