// How WinExec reads a command line before it starts anything: which file the program part names,
// what kind of program that is, and what would be started for it. The content checker asks the
// same question without starting anything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/base/win_types.h"

namespace toolkit::system {

struct ProgramStart {
    // 0 when the program was found and can be handed to the system; else WINEXEC_FILE_NOT_FOUND,
    // WINEXEC_PATH_NOT_FOUND, or WINEXEC_BAD_FORMAT for a Windows program without wine.
    UINT failure = 0;
    // The file found (a POSIX path; "./" before a relative one) and the arguments after it.
    std::string path;
    std::vector<std::string> arguments;
    bool foundOnSearchPath = false; // the command line named no folder and $PATH had it
    // What the file is: executable by this user; an ELF program or a "#!" script; a Windows
    // program (".exe", ".com", ".bat") that is not native, started through wine.
    bool executable = false;
    // Not executable because the file system that holds it is mounted so that nothing on it runs
    // (noexec): its mode does not matter then.
    bool mountForbidsRunning = false;
    bool native = false;
    bool script = false;
    bool windowsProgram = false;
    std::string wine; // the wine found on $PATH, for a Windows program
    // What would be started: the file to execute and its argument vector.
    std::string executablePath;
    std::vector<std::string> argv;
};

ProgramStart FindProgramStart(std::string_view commandLine);

} // namespace toolkit::system
