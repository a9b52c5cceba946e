// The shared options of every program's command line, and the texts made from its table.
#include "toolkit/options/command_line_info.h"

#include <cerrno>
#include <charconv>

namespace {

using toolkit::options::Takes;

// Sets the content folder from the option's value. An empty return means the value was taken; any
// other text is the problem.
std::string Content(CCommandLineInfo& info, std::optional<std::string_view> dir)
{
    if (dir->empty())
        return "the folder name is empty";
    info.m_ContentDir = std::string(*dir);
    return "";
}

// 'auto' stores 0. Otherwise the whole value must be a decimal number from 1 to kLargestScale, so
// '3x' fails on its end and '0' fails on the range.
std::string Scale(CCommandLineInfo& info, std::optional<std::string_view> value)
{
    if (*value == "auto") {
        info.m_Scale = 0;
        return "";
    }
    int n = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), n);
    if (error != std::errc() || end != value->data() + value->size() || n < 1 || n > CCommandLineInfo::kLargestScale)
        return "'" + std::string(*value) + "' is not a whole number from 1 to 8, nor 'auto'";
    info.m_Scale = n;
    return "";
}

} // namespace

// Built afresh on each call, so the scale help names the picture size m_ScaledArea holds at that
// moment. The shared rows come first, then the program's own rows, then help and version.
std::vector<CCommandLineInfo::Row> CCommandLineInfo::Table() const
{
    std::vector<Row> table = {
        {'C', "content", Takes::Value, "DIR", ContentHelp(), Content},
        {0, "scale", Takes::Value, "N",
         "show the " + PictureName() +
             " N times larger (1 to 8, at most what fits),\n"
             "or 'auto': the largest whole factor that fits the screen (the default)",
         Scale},
        {0, "window", Takes::Nothing, "", "run in a movable window of the picture's size, not full screen",
         [](CCommandLineInfo& info, auto) {
             info.m_Windowed = true;
             return std::string();
         }},
    };
    // The rows are moved out of the vector ProgramOptions returned.
    for (Row& row : ProgramOptions())
        table.push_back(std::move(row));
    table.push_back({0, "help", Takes::Nothing, "", "show this help and end", [](CCommandLineInfo& info, auto) {
                         info.m_Help = true;
                         return std::string();
                     }});
    table.push_back({0, "version", Takes::Nothing, "", "show the version and end", [](CCommandLineInfo& info, auto) {
                         info.m_Version = true;
                         return std::string();
                     }});
    return table;
}

toolkit::options::ParseError CCommandLineInfo::Parse(const std::vector<std::string_view>& args)
{
    toolkit::options::ParseError error = toolkit::options::ParseOptions(Table(), args, *this);
    // CheckTogether runs only when every option was accepted on its own.
    if (!error)
        error = CheckTogether();
    return error;
}

std::string CCommandLineInfo::HelpText() const
{
    return HelpHead() + "\nOptions:\n" + toolkit::options::OptionHelp(Table());
}

std::string CCommandLineInfo::VersionText() const { return ProgramName() + " " + Version() + "\n"; }

std::string CCommandLineInfo::ProblemLine(const toolkit::options::ParseError& error) const
{
    // For a program named demo, the message "x" becomes "demo: x (see 'demo --help')".
    return ProgramName() + ": " + error.message + " (see '" + ProgramName() + " --help')\n";
}

std::string CCommandLineInfo::PictureName() const
{
    // Until a scaled area is known, the help says just "picture"; 320 by 200 gives "320 x 200
    // picture".
    if (m_ScaledArea.cx <= 0 || m_ScaledArea.cy <= 0)
        return "picture";
    return std::to_string(m_ScaledArea.cx) + " x " + std::to_string(m_ScaledArea.cy) + " picture";
}

std::string CCommandLineInfo::HelpHead() const { return "Usage: " + ProgramName() + " [options]\n"; }

// The GNU C library's name of the program as invoked, without its folder.
std::string CCommandLineInfo::ProgramName() const { return program_invocation_short_name; }
