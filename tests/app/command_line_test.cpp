// The menu's command line: a table of command lines and what each asks for (or the one line that
// names what is wrong), the options it shares with every program of the toolkit and its own
// --check and --json, and the help text that the README repeats word for word.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/VestibuleCommandLine.h"

namespace {

// What a command line asks for, or the problem with it.
struct Request {
    // Each request owns a fresh options object, so no parse sees another's values.
    std::unique_ptr<CVestibuleCommandLineInfo> options = std::make_unique<CVestibuleCommandLineInfo>();
    toolkit::options::ParseError error;
};

Request Parse(const std::vector<std::string>& words)
{
    Request request;
    // The words go in as a list built from the vector; the error tests false when the line parses.
    request.error = request.options->Parse({words.begin(), words.end()});
    return request;
}

// The values a good line should leave in the options.
struct GoodLine {
    std::vector<std::string> args;
    std::string contentDir;
    // 0 is what both a missing --scale and --scale auto give.
    int scale;
    bool windowed;
    bool help;
    bool version;
};

TEST(MenuCommandLine, GoodCommandLinesAskForWhatTheySay)
{
    // The rows show that -C takes its value attached or apart, that --content= splits at the first
    // '=' only, that a later --scale overrides an earlier one, and that --help does not stop
    // --window from being kept.
    const std::vector<GoodLine> table = {
        {{}, "", 0, false, false, false},
        {{"-C", "/media/cd"}, "/media/cd", 0, false, false, false},
        {{"-C/media/cd"}, "/media/cd", 0, false, false, false},
        {{"--content", "my folder"}, "my folder", 0, false, false, false},
        {{"--content=/a=b"}, "/a=b", 0, false, false, false},
        {{"--scale", "1"}, "", 1, false, false, false},
        {{"--scale", "8"}, "", 8, false, false, false},
        {{"--scale=3"}, "", 3, false, false, false},
        {{"--scale", "2", "--scale", "auto"}, "", 0, false, false, false},
        {{"--window"}, "", 0, true, false, false},
        {{"--window", "--scale", "2", "-C", "x"}, "x", 2, true, false, false},
        {{"--help"}, "", 0, false, true, false},
        {{"--version"}, "", 0, false, false, true},
        {{"--window", "--help"}, "", 0, true, true, false},
    };
    for (const GoodLine& line : table) {
        const auto request = Parse(line.args);
        // The words joined by spaces, to name the failing row.
        std::string shown;
        for (const auto& w : line.args)
            shown += w + " ";
        // Stops at the first line that fails to parse, before reading options from it.
        ASSERT_FALSE(request.error) << shown << ": " << request.error.message;
        EXPECT_EQ(request.options->m_ContentDir, line.contentDir) << shown;
        EXPECT_EQ(request.options->m_Scale, line.scale) << shown;
        EXPECT_EQ(request.options->m_Windowed, line.windowed) << shown;
        EXPECT_EQ(request.options->m_Help, line.help) << shown;
        EXPECT_EQ(request.options->m_Version, line.version) << shown;
    }
}

struct CheckLine {
    std::vector<std::string> args;
    std::string checkDir;
    std::string contentDir;
    bool json;
};

TEST(MenuCommandLine, CheckLinesAskForACheckOfTheFolderGiven)
{
    // --check takes its folder only from a plain word after it: an option there stays an option,
    // -C sets the content folder instead, and --json may come on either side.
    const std::vector<CheckLine> table = {
        {{"--check"}, "", "", false},
        {{"--check", "demo"}, "demo", "", false},
        {{"--check=my demo"}, "my demo", "", false},
        {{"--check", "--json"}, "", "", true},
        {{"--json", "--check", "x"}, "x", "", true},
        {{"-C", "x", "--check"}, "", "x", false},
        {{"--check", "-C", "x", "--json"}, "", "x", true},
    };
    for (const CheckLine& line : table) {
        const auto request = Parse(line.args);
        const std::string shown = line.args.front() + " ...";
        ASSERT_FALSE(request.error) << shown << ": " << request.error.message;
        EXPECT_TRUE(request.options->m_Check) << shown;
        EXPECT_EQ(request.options->m_CheckDir, line.checkDir) << shown;
        EXPECT_EQ(request.options->m_ContentDir, line.contentDir) << shown;
        EXPECT_EQ(request.options->m_Json, line.json) << shown;
    }
    EXPECT_FALSE(Parse({}).options->m_Check);
}

TEST(MenuCommandLine, BadCommandLinesNameTheProblemInOneLine)
{
    // Each message is the whole expected text: a -C missing its value is reported under the long
    // name --content, --scale accepts only 1 to 8 or lowercase 'auto' and quotes what it got (''
    // for --scale=), a folder given both by --check and -C is refused in either order, and only
    // the first problem is named, so --bogus wins over the later --help.
    const std::vector<std::pair<std::vector<std::string>, std::string>> table = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--chek"}, "unknown option '--chek'"},
        {{"--json"}, "--json goes only with --check"},
        {{"--window", "--json"}, "--json goes only with --check"},
        {{"--check", "a", "-C", "b"}, "--check: give the folder once, with --check DIR or with -C DIR"},
        {{"-C", "b", "--check=a"}, "--check: give the folder once, with --check DIR or with -C DIR"},
        {{"--check="}, "--check: the folder name is empty"},
        {{"--check", "a", "b"}, "unexpected argument 'b'"},
        {{"--json=yes", "--check"}, "the option --json takes no value"},
        {{"WH_Data"}, "unexpected argument 'WH_Data'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--"}, "unexpected argument '--'"},
        {{"--scale"}, "the option --scale needs a value (N)"},
        {{"-C"}, "the option --content needs a value (DIR)"},
        {{"--scale", "0"}, "--scale: '0' is not a whole number from 1 to 8, nor 'auto'"},
        {{"--scale", "9"}, "--scale: '9' is not a whole number from 1 to 8, nor 'auto'"},
        {{"--scale", "2x"}, "--scale: '2x' is not a whole number from 1 to 8, nor 'auto'"},
        {{"--scale", "-1"}, "--scale: '-1' is not a whole number from 1 to 8, nor 'auto'"},
        {{"--scale="}, "--scale: '' is not a whole number from 1 to 8, nor 'auto'"},
        {{"--scale", "AUTO"}, "--scale: 'AUTO' is not a whole number from 1 to 8, nor 'auto'"},
        {{"--content="}, "--content: the folder name is empty"},
        {{"--window=yes"}, "the option --window takes no value"},
        {{"--help=me"}, "the option --help takes no value"},
        {{"--window", "--bogus", "--help"}, "unknown option '--bogus'"},
    };
    for (const auto& [args, problem] : table) {
        const auto request = Parse(args);
        EXPECT_EQ(request.error.message, problem) << args.front();
        // ProblemLine wraps the message: '-x' gives vestibule: unknown option '-x' (see 'vestibule
        // --help') and a newline.
        const std::string line = request.options->ProblemLine(request.error);
        EXPECT_EQ(line, "vestibule: " + problem + " (see 'vestibule --help')\n");
        // The line holds exactly one newline, at its end.
        EXPECT_EQ(line.find('\n'), line.size() - 1);
    }
}

TEST(MenuCommandLine, HelpNamesEveryOptionAndTheReadmeRepeatsIt)
{
    const CVestibuleCommandLineInfo info;
    const std::string help = info.HelpText();
    // Each shared option must appear spelled exactly as here, with its value name.
    for (const char* name : {"-C, --content DIR", "--scale N", "--window", "--help", "--version"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    // rfind at position 0 tests only the start: the version text begins with the program name and
    // a space.
    EXPECT_EQ(info.VersionText().rfind("vestibule ", 0), 0u);
    for (const char* name : {"--check [DIR]", "--json"})
        EXPECT_NE(help.find(name), std::string::npos) << name;

    // The README is read from the source folder named by VESTIBULE_SOURCE_DIR.
    std::ifstream readme(std::string(VESTIBULE_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme) << "README.md not found";
    std::stringstream text;
    text << readme.rdbuf();
    // The README shows the help indented by four spaces, as a block of its own.
    std::string indented;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        indented += line.empty() ? "\n" : "    " + line + "\n";
    // The whole indented help must appear as one unbroken run of the README.
    EXPECT_NE(text.str().find(indented), std::string::npos) << "the README should show:\n" << indented;
}

} // namespace
