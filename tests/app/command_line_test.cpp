// The program's command line: a table of command lines and what each asks for (or the one line
// that names what is wrong), the parser's rules on a table with an option whose value may be left
// out, and the help text that the README repeats word for word.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/options/launch_options.h"

namespace {

using toolkit::options::LaunchOptions;
using toolkit::options::ParseLaunchOptions;

std::vector<std::string_view> Words(const std::vector<std::string>& words) { return {words.begin(), words.end()}; }

struct GoodLine {
    std::vector<std::string> args;
    std::string contentDir;
    int scale;
    bool windowed;
    bool help;
    bool version;
};

TEST(LaunchOptions, GoodCommandLinesAskForWhatTheySay)
{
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
        std::vector<std::string> words = line.args;
        const auto request = ParseLaunchOptions(Words(words));
        std::string shown;
        for (const auto& w : line.args)
            shown += w + " ";
        ASSERT_FALSE(request.error) << shown << ": " << request.error.message;
        EXPECT_EQ(request.options.contentDir, line.contentDir) << shown;
        EXPECT_EQ(request.options.scale, line.scale) << shown;
        EXPECT_EQ(request.options.windowed, line.windowed) << shown;
        EXPECT_EQ(request.options.help, line.help) << shown;
        EXPECT_EQ(request.options.version, line.version) << shown;
    }
}

struct CheckLine {
    std::vector<std::string> args;
    std::string checkDir;
    std::string contentDir;
    bool json;
};

TEST(LaunchOptions, CheckLinesAskForACheckOfTheFolderGiven)
{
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
        std::vector<std::string> words = line.args;
        const auto request = ParseLaunchOptions(Words(words));
        const std::string shown = line.args.front() + " ...";
        ASSERT_FALSE(request.error) << shown << ": " << request.error.message;
        EXPECT_TRUE(request.options.check) << shown;
        EXPECT_EQ(request.options.checkDir, line.checkDir) << shown;
        EXPECT_EQ(request.options.contentDir, line.contentDir) << shown;
        EXPECT_EQ(request.options.json, line.json) << shown;
    }
    EXPECT_FALSE(ParseLaunchOptions({}).options.check);
}

TEST(LaunchOptions, BadCommandLinesNameTheProblemInOneLine)
{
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
        std::vector<std::string> words = args;
        const auto request = ParseLaunchOptions(Words(words));
        EXPECT_EQ(request.error.message, problem) << args.front();
        const std::string line = toolkit::options::LaunchProblem(request.error);
        EXPECT_EQ(line, "vestibule: " + problem + " (see 'vestibule --help')\n");
        EXPECT_EQ(line.find('\n'), line.size() - 1);
    }
}

// A table like the program's, with an option whose value may be left out (as a content checker's
// folder would be): adding such an option is one row.
struct Probe {
    bool checked = false;
    std::string folder;
    bool quiet = false;
};

TEST(OptionParser, AnOptionalValueIsTheNextWordUnlessItIsAnOption)
{
    const std::vector<toolkit::options::Option<Probe>> table = {
        {0, "check", toolkit::options::Takes::OptionalValue, "DIR", "check DIR",
         [](Probe& p, std::optional<std::string_view> v) {
             p.checked = true;
             p.folder = v ? std::string(*v) : ".";
             return std::string();
         }},
        {'q', "quiet", toolkit::options::Takes::Nothing, "", "say less",
         [](Probe& p, auto) {
             p.quiet = true;
             return std::string();
         }},
    };
    const std::vector<std::tuple<std::vector<std::string>, std::string, bool>> cases = {
        {{"--check"}, ".", false},      {{"--check", "cd"}, "cd", false},    {{"--check=cd"}, "cd", false},
        {{"--check", "-q"}, ".", true}, {{"-q", "--check", "x"}, "x", true},
    };
    for (const auto& [args, folder, quiet] : cases) {
        Probe probe;
        std::vector<std::string> words = args;
        ASSERT_FALSE(toolkit::options::ParseOptions(table, Words(words), probe)) << args.front();
        EXPECT_TRUE(probe.checked);
        EXPECT_EQ(probe.folder, folder) << args.back();
        EXPECT_EQ(probe.quiet, quiet) << args.back();
    }
    Probe probe;
    std::vector<std::string> bad = {"-qx"};
    EXPECT_EQ(toolkit::options::ParseOptions(table, Words(bad), probe).message, "the option '-q' takes no value");
    EXPECT_EQ(toolkit::options::OptionHelp(table), "      --check [DIR]  check DIR\n"
                                                   "  -q, --quiet        say less\n");
}

TEST(LaunchOptions, HelpNamesEveryOptionAndTheReadmeRepeatsIt)
{
    const std::string help = toolkit::options::LaunchHelp();
    for (const char* name : {"-C, --content DIR", "--scale N", "--window", "--help", "--version"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    EXPECT_EQ(toolkit::options::LaunchVersion().rfind("vestibule ", 0), 0u);

    std::ifstream readme(std::string(VESTIBULE_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme) << "README.md not found";
    std::stringstream text;
    text << readme.rdbuf();
    // The README shows the help indented by four spaces, as a block of its own.
    std::string indented;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        indented += line.empty() ? "\n" : "    " + line + "\n";
    EXPECT_NE(text.str().find(indented), std::string::npos) << "the README should show:\n" << indented;
}

} // namespace
