// CVestibuleCommandLineInfo: the menu's command line. Besides the options every program of the
// toolkit takes, `--check [DIR]` checks a content folder instead of running, `--json` writes that
// check's report as JSON, and `--pictures OUT` draws what the menu would show into PNG files and a
// page (`--entries N`: how many entries it shows selected). `--speak` reads the menu aloud,
// `--no-glide` keeps the list from gliding and `--codepage N` names the code page the content's
// text is written in.
#pragma once

#include <string>

#include "toolkit/options/command_line_info.h"

class CVestibuleCommandLineInfo : public CCommandLineInfo {
public:
    CVestibuleCommandLineInfo();

    bool m_Check = false;   // check the content folder instead of running
    std::string m_CheckDir; // the folder --check was given; empty: -C's or the current directory
    bool m_Json = false;    // the check's report as JSON
    // --pictures OUT: the folder the check's pictures and page go to, made absolute when parsed
    // (the check runs in the content folder); empty: no pictures.
    std::string m_PicturesDir;
    // --entries N: how many entries the pictures show selected, one picture each.
    int m_PictureEntries = kDefaultPictureEntries;
    bool m_EntriesGiven = false;
    bool m_Speak = false;   // --speak: read the menu aloud through speech-dispatcher
    bool m_NoGlide = false; // --no-glide: the list goes to its selection at once
    static constexpr int kDefaultPictureEntries = 100;
    // --codepage N: the code page of the content's text; 0: none given (the file or the locale says).
    unsigned m_CodePage = 0;

    Folder FolderToEnter() const override;

protected:
    std::vector<Row> ProgramOptions() const override;
    toolkit::options::ParseError CheckTogether() const override;
    std::string ContentHelp() const override;
    std::string HelpHead() const override;
    std::string ProgramName() const override { return "vestibule"; }
    std::string Version() const override;
};
