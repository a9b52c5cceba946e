// The table-driven command-line parser and the options' help lines.
#include "toolkit/options/option_parser.h"

#include <algorithm>

namespace toolkit::options::detail {

namespace {

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// Problems always name the option by its long name, even when the command line used the short one:
// a bad "-Cx" value is reported under "--content".
std::string Named(const OptionView& o) { return "--" + std::string(o.longName); }

} // namespace

// Walks the words left to right and stops at the first problem. `apply` runs for each option as it
// is met, so the options before that problem have already taken effect. No words at all give no
// error.
ParseError Parse(const std::vector<OptionView>& table, const std::vector<std::string_view>& args,
                 const std::function<std::string(std::size_t, std::optional<std::string_view>)>& apply)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::size_t index = table.size();
        std::optional<std::string_view> value;
        bool attached = false; // the value came in the same word
        // "--" alone is too short for this branch and ends as an unexpected argument. The split is
        // at the first '=', so "--content=a=b" gives the value "a=b".
        if (arg.size() > 2 && arg.starts_with("--")) {
            std::string_view name = arg.substr(2);
            if (const auto equals = name.find('='); equals != std::string_view::npos) {
                value = name.substr(equals + 1);
                name = name.substr(0, equals);
                attached = true;
            }
            const auto found =
                std::find_if(table.begin(), table.end(), [&](const OptionView& o) { return o.longName == name; });
            if (found == table.end())
                return {"unknown option " + Quoted(std::string("--").append(name))};
            index = static_cast<std::size_t>(found - table.begin());
        } else if (arg.size() >= 2 && arg[0] == '-' && arg[1] != '-') {
            const auto found =
                std::find_if(table.begin(), table.end(), [&](const OptionView& o) { return o.shortName == arg[1]; });
            if (found == table.end())
                return {"unknown option " + Quoted(arg.substr(0, 2))};
            index = static_cast<std::size_t>(found - table.begin());
            if (arg.size() > 2) {
                // This rejects "-hx" under its short name before the general test below, which
                // catches the long form "--help=x".
                if (found->takes == Takes::Nothing)
                    return {"the option " + Quoted(arg.substr(0, 2)) + " takes no value"};
                value = arg.substr(2);
                attached = true;
            }
        } else {
            return {"unexpected argument " + Quoted(arg)};
        }
        const OptionView& o = table[index];
        if (o.takes == Takes::Nothing && attached)
            return {"the option " + Named(o) + " takes no value"};
        // A required value takes the next word whatever it is: "-C --window" makes "--window" the
        // folder.
        if (o.takes == Takes::Value && !attached) {
            if (i + 1 >= args.size())
                return {"the option " + Named(o) + " needs a value (" + std::string(o.valueName) + ")"};
            value = args[++i];
        }
        // An optional value takes only a next word that doesn't start with '-'. "--check d" takes
        // d, while "--check -C d" leaves --check without a value.
        if (o.takes == Takes::OptionalValue && !attached && i + 1 < args.size() && !args[i + 1].starts_with("-"))
            value = args[++i];
        // The option's problem is prefixed with its long name, giving "--check: the folder name is
        // empty".
        if (std::string problem = apply(index, value); !problem.empty())
            return {Named(o) + ": " + problem};
    }
    return {};
}

// Two passes: the first builds each option's name column and finds the widest, and the second pads
// every name to that width.
std::string HelpLines(const std::vector<OptionView>& table)
{
    std::vector<std::string> names;
    std::size_t widest = 0;
    for (const OptionView& o : table) {
        // Rows without a short name get four spaces in place of "-C, ", so every "--" lines up.
        std::string name = o.shortName ? std::string("-") + o.shortName + ", " : std::string("    ");
        name += "--" + std::string(o.longName);
        if (o.takes == Takes::Value)
            name += " " + std::string(o.valueName);
        else if (o.takes == Takes::OptionalValue)
            name += " [" + std::string(o.valueName) + "]";
        widest = std::max(widest, name.size());
        names.push_back(std::move(name));
    }
    std::string text;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A help text of several lines continues under its first line.
        std::string_view help = table[i].help;
        // The help column starts at widest + 4. For the launch table the widest names, "-C,
        // --content DIR" and "    --check [DIR]", are 17 long, so help starts at column 21.
        text += "  " + names[i] + std::string(widest - names[i].size() + 2, ' ');
        for (std::size_t start = 0;;) {
            const std::size_t end = help.find('\n', start);
            text += std::string(help.substr(start, end == std::string_view::npos ? help.npos : end - start)) + "\n";
            if (end == std::string_view::npos)
                break;
            // Continuation lines are indented by the same widest + 4, so they sit under the first
            // line's help text.
            text += std::string(widest + 4, ' ');
            start = end + 1;
        }
    }
    return text;
}

} // namespace toolkit::options::detail
