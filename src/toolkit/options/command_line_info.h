// CCommandLineInfo: what a program's command line asks for. It knows the options every program of
// the toolkit shares (the content folder, the display's scale, a window instead of the full screen,
// help and version); a program with options of its own subclasses it, adds their rows, the head of
// its help text, and the rules its options follow together. The application object parses the
// command line into it and then does what it asks (CWinApp::ParseCommandLine, ProcessShellCommand).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/base/geometry.h"
#include "toolkit/options/option_parser.h"

class CCommandLineInfo {
public:
    using Row = toolkit::options::Option<CCommandLineInfo>;

    CCommandLineInfo() = default;
    CCommandLineInfo(const CCommandLineInfo&) = delete;
    CCommandLineInfo& operator=(const CCommandLineInfo&) = delete;
    virtual ~CCommandLineInfo() = default;

    std::string m_ContentDir; // -C: the folder to run in; empty: the current directory
    int m_Scale = 0;          // --scale: 0 is the largest whole factor that fits
    bool m_Windowed = false;  // --window
    bool m_Help = false;
    bool m_Version = false;
    // The picture the program draws centred on the screen, which --scale and --window enlarge; empty
    // (the default): the program is never scaled.
    CSize m_ScaledArea{0, 0};

    // Parses the words after the program's name: the options' own problems first, then those of
    // options that do not go together.
    toolkit::options::ParseError Parse(const std::vector<std::string_view>& args);

    // The folder the program enters before it does anything else, and the option that named it
    // (for the line that says it cannot be entered); empty: stay in the current directory.
    struct Folder {
        std::string path;
        std::string_view option;
    };
    virtual Folder FolderToEnter() const { return {m_ContentDir, "--content"}; }

    // The text --help prints, the line --version prints, and the one line for a bad command line.
    std::string HelpText() const;
    std::string VersionText() const;
    std::string ProblemLine(const toolkit::options::ParseError& error) const;

    // Every row, in the help's order: the shared ones, the program's own, then help and version.
    std::vector<Row> Table() const;

    static constexpr int kLargestScale = 8;

private:
    // "W x H picture": what --scale enlarges, as its help names it.
    std::string PictureName() const;

protected:
    // The program's own options, shown between the shared ones and help.
    virtual std::vector<Row> ProgramOptions() const { return {}; }
    // What the options say together that none says alone; empty when all is well.
    virtual toolkit::options::ParseError CheckTogether() const { return {}; }
    // The help line of -C (a program may say what the folder holds).
    virtual std::string ContentHelp() const { return "run as if started in DIR"; }
    // The lines of the help above "Options:" (by default only the usage line).
    virtual std::string HelpHead() const;
    // The program's name in the usage, version and problem lines; by default the one it was started by.
    virtual std::string ProgramName() const;
    virtual std::string Version() const { return "unknown"; }
};
