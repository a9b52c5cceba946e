// A small command-line parser driven by a table of options: short and long names, options that
// take a value (`--name VALUE`, `--name=VALUE`, `-n VALUE`, `-nVALUE`), that may take one
// (`--name [VALUE]`: the next word is its value unless it starts with '-'), or that take none.
// The same table writes the options' part of the help text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit::options {

enum class Takes { Nothing, Value, OptionalValue };

// One option. `apply` gets the value (none for an option without one) and returns an empty string
// when it takes it, else the problem ("must be a whole number from 1 to 8").
template <typename Settings>
struct Option {
    char shortName = 0;        // 0: none
    std::string_view longName; // without the dashes
    Takes takes = Takes::Nothing;
    std::string_view valueName; // "DIR", shown in the help
    std::string help;           // may be made when the table is (it can name the program's own things)
    std::function<std::string(Settings&, std::optional<std::string_view>)> apply;
};

// What parsing found wrong, as one line without the program's name; empty when all was well.
struct ParseError {
    std::string message;
    explicit operator bool() const { return !message.empty(); }
};

namespace detail {

struct OptionView {
    char shortName;
    std::string_view longName;
    Takes takes;
    std::string_view valueName;
    std::string_view help;
};

// Parses `args` (without the program's name) against the table; `apply(index, value)` is called for
// each option found and returns the problem or an empty string.
ParseError Parse(const std::vector<OptionView>& table, const std::vector<std::string_view>& args,
                 const std::function<std::string(std::size_t, std::optional<std::string_view>)>& apply);
std::string HelpLines(const std::vector<OptionView>& table);

template <typename Settings>
std::vector<OptionView> Views(const std::vector<Option<Settings>>& table)
{
    std::vector<OptionView> views;
    for (const auto& o : table)
        views.push_back({o.shortName, o.longName, o.takes, o.valueName, o.help});
    return views;
}

} // namespace detail

template <typename Settings>
ParseError ParseOptions(const std::vector<Option<Settings>>& table, const std::vector<std::string_view>& args,
                        Settings& settings)
{
    return detail::Parse(detail::Views(table), args, [&](std::size_t index, std::optional<std::string_view> value) {
        return table[index].apply(settings, value);
    });
}

// The options' lines of a help text: "  -C, --content DIR  run as if ..." aligned in two columns.
template <typename Settings>
std::string OptionHelp(const std::vector<Option<Settings>>& table)
{
    return detail::HelpLines(detail::Views(table));
}

} // namespace toolkit::options
