// The command line every program of the toolkit shares: the table of shared options and what
// each asks for (or the one line that names what is wrong), a program's own options added by a
// subclass with its rules together, and the parser's rules on a table with an option whose value
// may be left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/options/command_line_info.h"

namespace {

std::vector<std::string_view> Words(const std::vector<std::string>& words) { return {words.begin(), words.end()}; }

// A program of the toolkit with one option of its own, `--quiet`, which goes only with --window,
// and a picture that --scale enlarges.
class ProbeCommandLineInfo : public CCommandLineInfo {
public:
    ProbeCommandLineInfo() { m_ScaledArea = CSize(320, 200); }
    bool m_Quiet = false;

protected:
    std::vector<Row> ProgramOptions() const override
    {
        return {{'q', "quiet", toolkit::options::Takes::Nothing, "", "say less", [](CCommandLineInfo& info, auto) {
                     static_cast<ProbeCommandLineInfo&>(info).m_Quiet = true;
                     return std::string();
                 }}};
    }
    toolkit::options::ParseError CheckTogether() const override
    {
        if (m_Quiet && !m_Windowed)
            return {"--quiet goes only with --window"};
        return {};
    }
    std::string ProgramName() const override { return "probe"; }
    std::string Version() const override { return "3.1"; }
};

TEST(CommandLineInfo, SharedOptionsAskForWhatTheySay)
{
    struct Line {
        std::vector<std::string> args;
        std::string contentDir;
        int scale;
        bool windowed, help, version;
    };
    const std::vector<Line> table = {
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
    for (const Line& line : table) {
        CCommandLineInfo info;
        const auto error = info.Parse(Words(line.args));
        const std::string shown = line.args.empty() ? "(none)" : line.args.front() + " ...";
        ASSERT_FALSE(error) << shown << ": " << error.message;
        EXPECT_EQ(info.m_ContentDir, line.contentDir) << shown;
        EXPECT_EQ(info.m_Scale, line.scale) << shown;
        EXPECT_EQ(info.m_Windowed, line.windowed) << shown;
        EXPECT_EQ(info.m_Help, line.help) << shown;
        EXPECT_EQ(info.m_Version, line.version) << shown;
        EXPECT_EQ(info.FolderToEnter().path, line.contentDir) << shown;
    }
}

TEST(CommandLineInfo, AProgramAddsItsOwnOptionsAndRules)
{
    const std::vector<std::tuple<std::vector<std::string>, std::string, bool>> table = {
        {{"--window", "-q"}, "", true},
        {{"-q", "--window", "--scale", "2"}, "", true},
        {{"--window"}, "", false},
        {{"-q"}, "--quiet goes only with --window", true},
        {{"--window", "--quiet=yes"}, "the option --quiet takes no value", false},
        {{"--loud"}, "unknown option '--loud'", false},
    };
    for (const auto& [args, problem, quiet] : table) {
        ProbeCommandLineInfo info;
        EXPECT_EQ(info.Parse(Words(args)).message, problem) << args.front();
        EXPECT_EQ(info.m_Quiet, quiet) << args.front();
    }
    ProbeCommandLineInfo info;
    EXPECT_EQ(info.ProblemLine({"unknown option '--loud'"}), "probe: unknown option '--loud' (see 'probe --help')\n");
    EXPECT_EQ(info.VersionText(), "probe 3.1\n");
    // The program's rows stand between the shared ones and help; --scale names the program's picture.
    EXPECT_EQ(info.HelpText(),
              "Usage: probe [options]\n"
              "\n"
              "Options:\n"
              "  -C, --content DIR  run as if started in DIR\n"
              "      --scale N      show the 320 x 200 picture N times larger (1 to 8, at most what fits),\n"
              "                     or 'auto': the largest whole factor that fits the screen (the default)\n"
              "      --window       run in a movable window of the picture's size, not full screen\n"
              "  -q, --quiet        say less\n"
              "      --help         show this help and end\n"
              "      --version      show the version and end\n");
}

// A table like a program's, with an option whose value may be left out (as a content checker's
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
        ASSERT_FALSE(toolkit::options::ParseOptions(table, Words(args), probe)) << args.front();
        EXPECT_TRUE(probe.checked);
        EXPECT_EQ(probe.folder, folder) << args.back();
        EXPECT_EQ(probe.quiet, quiet) << args.back();
    }
    Probe probe;
    EXPECT_EQ(toolkit::options::ParseOptions(table, Words({"-qx"}), probe).message, "the option '-q' takes no value");
    EXPECT_EQ(toolkit::options::OptionHelp(table), "      --check [DIR]  check DIR\n"
                                                   "  -q, --quiet        say less\n");
}

} // namespace
