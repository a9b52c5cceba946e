// Starting another program from a command line (WinExec).
#pragma once

#include "toolkit/base/win_types.h"
#include "toolkit/system/show_commands.h"

// Results of WinExec below 32 are failures, with these meanings.
constexpr UINT WINEXEC_OUT_OF_RESOURCES = 0;
constexpr UINT WINEXEC_FILE_NOT_FOUND = 2;
constexpr UINT WINEXEC_PATH_NOT_FOUND = 3;
constexpr UINT WINEXEC_BAD_FORMAT = 11;

// Starts the program that commandLine names and returns at once: a value above 31 when the program
// was started, else one of the failure codes above.
//
// The command line is taken apart with the platform's rules and never handed to a shell: a quoted
// program name is taken whole; an unquoted one containing blanks is tried up to each blank in turn
// (".exe" appended to a name without extension when the plain name doesn't exist), the first that
// names an existing file wins, and the rest are its arguments, split with the platform's quote and
// backslash rules. The program path is written with backslashes and found without regard to case
// (see ToPosixPath); a leading backslash means the root. A name without any separator on the whole
// command line is also looked for along $PATH.
//
// A native program (ELF, or an executable script with "#!") is started directly; a Windows program
// (".exe", ".com", ".bat") through wine when wine is on $PATH, else the result is
// WINEXEC_BAD_FORMAT. A file that can't be executed gives WINEXEC_BAD_FORMAT; a missing program
// WINEXEC_FILE_NOT_FOUND, or WINEXEC_PATH_NOT_FOUND when its folder doesn't exist either.
//
// The program runs in a session of its own with the current directory and environment of the
// caller, inherits only standard input, output and error, and is never waited for; the toolkit
// collects its exit status so that no zombie is left. showCmd is accepted for the platform's sake;
// the program shows itself as it likes.
UINT WinExec(LPCSTR commandLine, UINT showCmd);
