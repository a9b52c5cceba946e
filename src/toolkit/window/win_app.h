// CWinApp: the one application object. The program's entry hands it the command line, which it
// parses into its command-line object and then does what that asks: print the help or the version,
// or enter the content folder, set the display up and run: InitInstance, the message loop while the
// main window lives, then ExitInstance, whose result is the exit code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/base/cstring.h"
#include "toolkit/options/command_line_info.h"
#include "toolkit/window/cwnd.h"

class CWinApp {
public:
    // appName: the program's name, which the toolkit names the program's own files and folders
    // after (toolkit/system/program_name.h); null keeps the executable's name.
    explicit CWinApp(LPCSTR appName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    virtual BOOL InitInstance();
    // The message loop; ends on WM_QUIT (posted when the main window is destroyed).
    virtual int Run();
    virtual int ExitInstance();

    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;

    // The whole life of the program: InitInstance, Run when it succeeded, ExitInstance.
    int RunProgram();

    // The words of the command line after the program's name, as the entry hands them over.
    std::vector<std::string> m_Arguments;

    // The program's command-line object: a program with options of its own returns its subclass.
    virtual std::unique_ptr<CCommandLineInfo> CreateCommandLineInfo() const;
    // Parses m_Arguments into `info`; the problem with them, if any.
    toolkit::options::ParseError ParseCommandLine(CCommandLineInfo& info) const;
    // Does what the command line asks and returns the exit status: the help or the version, else
    // enters the content folder, shows the program's picture as the scale options say and runs it
    // (RunProgram). A program with options of its own acts on them and leaves the rest to this.
    virtual int ProcessShellCommand(CCommandLineInfo& info);

    // The exit status of a bad command line (also of a folder that cannot be entered).
    static constexpr int kBadCommandLine = 2;

protected:
    // Enters `info`'s folder; when it cannot, prints the one line that says why and returns FALSE.
    BOOL EnterFolder(const CCommandLineInfo& info) const;

    int m_ExitCode = 0;
};

// The current application object (the one constructed last and still alive).
CWinApp* AfxGetApp();
// The current application's main window.
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
