// The program's command line: `vestibule [options]`. With none it runs full screen in the current
// directory, the picture enlarged by the largest whole factor that fits; `--check [DIR]` checks the
// content folder instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/options/option_parser.h"

namespace toolkit::options {

struct LaunchOptions {
    std::string contentDir; // empty: the current directory
    int scale = 0;          // 0: the largest whole factor that fits
    bool windowed = false;
    bool check = false;   // check the content folder instead of running
    std::string checkDir; // the folder --check was given; empty: contentDir or the current directory
    bool json = false;    // the check's report as JSON
    bool help = false;
    bool version = false;
};

// The table of the program's options.
const std::vector<Option<LaunchOptions>>& LaunchOptionTable();

// What the command line asks for, or the problem with it.
struct LaunchRequest {
    LaunchOptions options;
    ParseError error;
};
LaunchRequest ParseLaunchOptions(const std::vector<std::string_view>& args);

// The text `--help` prints, the text `--version` prints, and the line for a bad command line.
std::string LaunchHelp();
std::string LaunchVersion();
std::string LaunchProblem(const ParseError& error);

inline constexpr int kLargestScale = 8;

} // namespace toolkit::options
