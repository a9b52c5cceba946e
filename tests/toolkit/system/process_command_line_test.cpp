// The command line split into arguments by the platform's quote and backslash rules, and the program
// names tried for its first word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/system/command_line.h"

using toolkit::system::ProgramCandidates;
using toolkit::system::SplitArguments;

namespace {

struct ArgumentsCase {
    const char* text;
    std::vector<std::string> expected;
};

const ArgumentsCase kArgumentCases[] = {
    {"", {}},
    {"   \t ", {}},
    {"a b c", {"a", "b", "c"}},
    {"  a \t b  ", {"a", "b"}},
    {"\"a b\" c", {"a b", "c"}},
    {"a\"b c\"d", {"ab cd"}},
    {"\"\" x", {"", "x"}},
    {"a\\b c\\\\d", {"a\\b", "c\\\\d"}}, // backslashes not before a quote stay as they are
    {"a\\\"b", {"a\"b"}},                // one backslash, a quote: a literal quote
    {"a\\\\\"b c\"", {"a\\b c"}},        // two backslashes, a quote: one backslash, the quote opens
    {"a\\\\\\\"b", {"a\\\"b"}},          // three backslashes, a quote: one backslash and a quote
    {"\"a\\\\\" b", {"a\\", "b"}},       // a quoted argument ending in a backslash
    {"\"a\"\"b\" c", {"a\"b", "c"}},     // "" inside quotes: a literal quote
    {"\"unclosed text", {"unclosed text"}},
    {"; touch x $(id) `id` | > &", {";", "touch", "x", "$(id)", "`id`", "|", ">", "&"}},
};

TEST(CommandLineArguments, SplitWithThePlatformsQuoteAndBackslashRules)
{
    for (const ArgumentsCase& c : kArgumentCases)
        EXPECT_EQ(SplitArguments(c.text), c.expected) << "text: " << c.text;
}

struct CandidatesCase {
    const char* commandLine;
    std::vector<std::pair<std::string, std::string>> expected; // program, argument text
};

const CandidatesCase kCandidateCases[] = {
    {"", {}},
    {"   ", {}},
    {"run.sh", {{"run.sh", ""}}},
    {"  run.sh a", {{"run.sh", " a"}, {"run.sh a", ""}}},
    {"my dir\\run.sh x", {{"my", " dir\\run.sh x"}, {"my dir\\run.sh", " x"}, {"my dir\\run.sh x", ""}}},
    {"a  b\t", {{"a", "  b\t"}, {"a  b", "\t"}}},
    {"\"my dir\\run.sh\" x y", {{"my dir\\run.sh", " x y"}}},
    {"\"my dir\\run.sh\"x", {{"my dir\\run.sh", "x"}}},
    {"\"my dir\\run.sh", {{"my dir\\run.sh", ""}}},
};

TEST(CommandLineProgram, CandidatesComeInThePlatformsOrder)
{
    for (const CandidatesCase& c : kCandidateCases) {
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& split : ProgramCandidates(c.commandLine))
            got.emplace_back(split.program, split.arguments);
        EXPECT_EQ(got, c.expected) << "command line: " << c.commandLine;
    }
}

} // namespace
