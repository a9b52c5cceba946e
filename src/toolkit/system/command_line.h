// The platform's rules for taking a command line apart. Nothing here touches a shell. The command
// line is UTF-8 (the content's text is decoded when read), where the blank, the quote and the
// backslash are never part of another character: looking at single bytes splits on whole characters
// (a double-byte code page's 0x5C trail byte was turned into its character before).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace toolkit::system {

// One way to read a command line: the program part and the text after it.
struct ProgramSplit {
    std::string program;
    std::string arguments;
};

// The ways the program part may be read, in the order in which they are tried. A quoted program
// name ("my dir\run.sh" x) is taken whole, up to the closing quote. An unquoted one may contain
// blanks: my dir\run.sh x is tried as "my", then "my dir\run.sh", then "my dir\run.sh x", and
// the first that names an existing program wins. Empty for a blank command line.
std::vector<ProgramSplit> ProgramCandidates(std::string_view commandLine);

// Splits argument text into separate arguments with the platform's rules: blanks (space, tab)
// separate arguments outside quotes; a double quote starts or ends a quoted stretch and is
// removed; inside a quoted stretch "" gives one literal quote; 2n backslashes before a quote give
// n backslashes (the quote keeps its meaning), 2n+1 give n backslashes and a literal quote;
// backslashes anywhere else are kept as they are.
std::vector<std::string> SplitArguments(std::string_view text);

} // namespace toolkit::system
