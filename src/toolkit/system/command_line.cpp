/*
 * Takes a command line apart in two steps: ProgramCandidates proposes where the program name may
 * end, and SplitArguments splits the text after it into arguments. Both work byte by byte and
 * treat only space and tab as blanks.
 */
#include "toolkit/system/command_line.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

namespace toolkit::system {

std::vector<ProgramSplit> ProgramCandidates(std::string_view commandLine)
{
    std::vector<ProgramSplit> candidates;
    size_t first = 0;
    // Leading blanks are skipped, so they never become part of a candidate.
    while (first < commandLine.size() && IsBlank(commandLine[first]))
        ++first;
    const std::string_view text = commandLine.substr(first);
    if (text.empty())
        return candidates;

    // A quoted name yields exactly one candidate; with no closing quote the whole rest is the
    // program and the arguments are empty.
    if (text.front() == '"') {
        const size_t close = text.find('"', 1);
        if (close == std::string_view::npos)
            candidates.push_back({std::string(text.substr(1)), std::string()});
        else
            candidates.push_back({std::string(text.substr(1, close - 1)), std::string(text.substr(close + 1))});
        return candidates;
    }

    // One candidate at the start of each run of blanks, and one for the whole text.
    for (size_t i = 1; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        // A candidate ends where a blank follows a non-blank, or at the end: "a  b" gives ("a", "
        // b") at i=1 and ("a  b", "") at i=4, while "a " gives only ("a", " ").
        if ((atEnd || IsBlank(text[i])) && !IsBlank(text[i - 1]))
            candidates.push_back({std::string(text.substr(0, i)), std::string(text.substr(i))});
    }
    return candidates;
}

std::vector<std::string> SplitArguments(std::string_view text)
{
    std::vector<std::string> arguments;
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        while (i < n && IsBlank(text[i]))
            ++i;
        if (i >= n)
            break;
        std::string argument;
        bool quoted = false;
        // Inside a quoted stretch blanks belong to the argument.
        while (i < n && (quoted || !IsBlank(text[i]))) {
            const char c = text[i];
            if (c == '\\') {
                size_t count = 0;
                while (i < n && text[i] == '\\') {
                    ++count;
                    ++i;
                }
                if (i < n && text[i] == '"') {
                    // Three backslashes before a quote give one backslash and a literal quote;
                    // four give two backslashes and leave the quote to toggle quoting.
                    argument.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    argument.append(count, '\\');
                }
            } else if (c == '"') {
                // Outside quotes the same pair just toggles twice, so a lone "" still produces an
                // argument, an empty one.
                if (quoted && i + 1 < n && text[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument += c;
                ++i;
            }
        }
        // Pushed even when empty, which is what keeps "" as an argument of its own.
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

} // namespace toolkit::system
