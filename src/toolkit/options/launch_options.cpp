// The program's options, its help text and version line.
#include "toolkit/options/launch_options.h"

#include <charconv>

#ifndef VESTIBULE_VERSION
// Without a build-time VESTIBULE_VERSION, the version line reads "vestibule unknown".
#define VESTIBULE_VERSION "unknown"
#endif

namespace toolkit::options {

namespace {

// Dereferences `dir` unchecked because its row takes Takes::Value, and Parse either supplies a
// value for such a row or fails first. "--content=" arrives as an empty value and is refused.
std::string Content(LaunchOptions& o, std::optional<std::string_view> dir)
{
    if (dir->empty())
        return "the folder name is empty";
    o.contentDir = std::string(*dir);
    return "";
}

// For example, "auto" gives 0, "4" gives 4, and "04" also gives 4. "9", "0", "3x" and "+3" are
// refused: from_chars must read the whole word, and it reads no sign.
std::string Scale(LaunchOptions& o, std::optional<std::string_view> value)
{
    if (*value == "auto") {
        o.scale = 0;
        return "";
    }
    int n = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), n);
    if (error != std::errc() || end != value->data() + value->size() || n < 1 || n > kLargestScale)
        return "'" + std::string(*value) + "' is not a whole number from 1 to 8, nor 'auto'";
    o.scale = n;
    return "";
}

// `dir` is absent for a bare "--check", which leaves checkDir empty. "--check=" gives an empty
// value, which is refused. `check` is set before the value is examined.
std::string Check(LaunchOptions& o, std::optional<std::string_view> dir)
{
    o.check = true;
    if (dir) {
        if (dir->empty())
            return "the folder name is empty";
        o.checkDir = std::string(*dir);
    }
    return "";
}

// What the options say together that none says alone.
ParseError CheckTogether(const LaunchOptions& o)
{
    // These checks run after every word is parsed, so the order on the line doesn't matter:
    // "--json --check" passes.
    if (o.json && !o.check)
        return {"--json goes only with --check"};
    // "--check -C x" passes here, because Parse doesn't give "-C" to --check as its value, so only
    // contentDir is set.
    if (o.check && !o.checkDir.empty() && !o.contentDir.empty())
        return {"--check: give the folder once, with --check DIR or with -C DIR"};
    return {};
}

} // namespace

const std::vector<Option<LaunchOptions>>& LaunchOptionTable()
{
    // Built once, on the first call. Parse and OptionHelp read its strings through views, which
    // stay valid because the table lives to the program's end.
    static const std::vector<Option<LaunchOptions>> table = {
        {'C', "content", Takes::Value, "DIR", "run as if started in DIR (the folder that holds WH_Data)", Content},
        {0, "scale", Takes::Value, "N",
         "show the 640 x 480 picture N times larger (1 to 8, at most what fits),\n"
         "or 'auto': the largest whole factor that fits the screen (the default)",
         Scale},
        {0, "window", Takes::Nothing, "", "run in a movable window of the picture's size, not full screen",
         [](LaunchOptions& o, auto) {
             // Parse has already refused any value given to a Takes::Nothing row, so the second
             // argument is ignored and these rows never fail.
             o.windowed = true;
             return std::string();
         }},
        {0, "check", Takes::OptionalValue, "DIR",
         "check the content folder WH_Data in DIR (default: the current\n"
         "directory, or the one given with -C) as the menu would load it,\n"
         "report what it finds and end: status 0 when the menu would run\n"
         "without an error, 1 when something would fail",
         Check},
        {0, "json", Takes::Nothing, "", "with --check: write the report as JSON",
         [](LaunchOptions& o, auto) {
             o.json = true;
             return std::string();
         }},
        {0, "help", Takes::Nothing, "", "show this help and end",
         [](LaunchOptions& o, auto) {
             o.help = true;
             return std::string();
         }},
        {0, "version", Takes::Nothing, "", "show the version and end",
         [](LaunchOptions& o, auto) {
             o.version = true;
             return std::string();
         }},
    };
    return table;
}

LaunchRequest ParseLaunchOptions(const std::vector<std::string_view>& args)
{
    LaunchRequest request;
    // The options applied before a failing word stay set in request.options even when an error is
    // returned.
    request.error = ParseOptions(LaunchOptionTable(), args, request.options);
    // The combination rules are checked only once every word has parsed, so the first word-level
    // problem is the one reported.
    if (!request.error)
        request.error = CheckTogether(request.options);
    return request;
}

std::string LaunchHelp()
{
    return "Usage: vestibule [options]\n"
           "The start menu of Moonweir, full screen, from WH_Data in the current directory.\n"
           "\n"
           "Options:\n" +
           OptionHelp(LaunchOptionTable());
}

std::string LaunchVersion() { return std::string("vestibule ") + VESTIBULE_VERSION + "\n"; }

// For example: "vestibule: --scale: '9' is not a whole number from 1 to 8, nor 'auto' (see
// 'vestibule --help')".
std::string LaunchProblem(const ParseError& error)
{
    return "vestibule: " + error.message + " (see 'vestibule --help')\n";
}

} // namespace toolkit::options
