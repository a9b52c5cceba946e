// One entry of the list: its caption flag, start mode and button as the menu reads them, and the
// program its command line names, found the way WinExec finds it (nothing is started).
#include <string>

#include "app/check/tContentCheck.h"
#include "namelist/tListRecords.h"
#include "toolkit/base/ascii_case.h"
#include "toolkit/system/process.h"
#include "toolkit/system/program_lookup.h"

namespace {

// What choosing an entry whose program cannot start does.
std::string StartsNothing(const tCheckedEntry& entry)
{
    // startAfterClose comes from a StartMode starting with 'C'. In that case the menu is already
    // gone when the start fails, so the sentence says so.
    return entry.startAfterClose ? "choosing the entry closes the menu and then starts nothing; nothing is reported"
                                 : "choosing the entry starts nothing, and nothing is reported";
}

// Characters a shell would give a meaning to; the menu hands them to the program as they stand.
std::string ShellCharacters(const std::string& text)
{
    // Each character of the set is listed once, in the set's own order, separated by spaces. For
    // example, "a;b|c" gives "| ;".
    std::string found;
    for (const char c : std::string("|&;$`*?~(){}[]'!<>#")) {
        if (text.find(c) != std::string::npos)
            found += std::string(found.empty() ? "" : " ") + c;
    }
    return found;
}

// The first flag that holds decides the kind, so a Windows program is named as one whatever else
// is set.
std::string KindOf(const toolkit::system::ProgramStart& start)
{
    if (start.windowsProgram)
        return "Windows program";
    if (start.script)
        return "script";
    if (start.native)
        return "native program";
    return "file";
}

// A missing program gives one Error and ends the check. Otherwise at most one of the four branches
// below adds a problem. The $PATH note and the shell warning can still follow.
void CheckProgram(tCheckedEntry& entry, const tListRecord& record)
{
    const toolkit::system::ProgramStart start = toolkit::system::FindProgramStart(entry.commandLine);
    entry.programFound = !start.path.empty();
    entry.programPath = start.path;
    entry.programKind = entry.programFound ? KindOf(start) : "";
    entry.arguments = start.arguments;
    const std::string command = "'" + entry.commandLine + "'";
    if (record.Folder.empty())
        AddProblem(entry.problems, tSeverity::Note, "the Folder is empty, so the command line starts with a backslash",
                   "the menu looks for the program from the root folder");
    if (!entry.programFound) {
        // WINEXEC_PATH_NOT_FOUND tells a missing folder apart from a folder without the program.
        // Either way, the text names the whole command line.
        AddProblem(entry.problems, tSeverity::Error,
                   start.failure == WINEXEC_PATH_NOT_FOUND ? "the program's folder of " + command + " does not exist"
                                                           : "no program of " + command + " exists",
                   StartsNothing(entry));
        return;
    }
    if (start.windowsProgram) {
        if (start.wine.empty())
            AddProblem(entry.problems, tSeverity::Error, start.path + " is a Windows program and wine is not installed",
                       StartsNothing(entry), "sudo apt-get install wine");
        else
            AddProblem(entry.problems, tSeverity::Note, start.path + " is a Windows program",
                       "the menu starts it through wine (" + start.wine + ")");
    } else if (start.mountForbidsRunning) {
        AddProblem(entry.problems, tSeverity::Error,
                   start.path + " is on a file system mounted so that no program on it may run (noexec)",
                   StartsNothing(entry), "mount it without noexec, or start a copy from elsewhere");
    } else if (!start.executable) {
        AddProblem(entry.problems, tSeverity::Error, start.path + " is not executable", StartsNothing(entry),
                   "chmod +x " + ShellWord(start.path));
    } else if (!start.native) {
        AddProblem(entry.problems, tSeverity::Error, start.path + " is neither a program nor a script with a '#!' line",
                   StartsNothing(entry), "make its first line #!/bin/sh (or the interpreter it needs)");
    }
    if (start.foundOnSearchPath)
        AddProblem(entry.problems, tSeverity::Note, "the command line names no folder",
                   "the menu found the program along $PATH: " + start.path);
    // Only the Program field is searched, so characters in the Folder are not reported.
    const std::string shell = ShellCharacters(record.Program);
    if (!shell.empty())
        AddProblem(entry.problems, tSeverity::Warning, "the Program holds characters a shell would read: " + shell,
                   "no shell reads the command line: the program gets them as they stand");
}

} // namespace

// An entry with no Program is a caption: it gets no command line and no program check. StartMode
// and Button are judged by their first letter in either case, so "close" gives 'C' and "run" gives
// 'R'; empty fields give false.
tCheckedEntry CheckEntry(int recordNumber, const tListRecord& record)
{
    tCheckedEntry entry;
    entry.record = recordNumber;
    entry.name = record.Name;
    entry.caption = record.Program.empty();
    entry.startAfterClose = !record.StartMode.empty() && toolkit::UpperAscii(record.StartMode[0]) == 'C';
    entry.runButton = !record.Button.empty() && toolkit::UpperAscii(record.Button[0]) == 'R';
    if (entry.caption)
        return entry;
    // The fields are joined with a backslash as the menu joins them. An empty Folder gives
    // "\prog", which CheckProgram reports as a Note.
    entry.commandLine = record.Folder + "\\" + record.Program;
    CheckProgram(entry, record);
    return entry;
}
