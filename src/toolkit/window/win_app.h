// CWinApp: the one application object. The program's entry starts it: InitInstance, the message
// loop while the main window lives, then ExitInstance, whose result is the exit code.
#pragma once

#include "toolkit/base/cstring.h"
#include "toolkit/window/cwnd.h"

class CWinApp {
public:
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

    // The picture the program draws centred on the screen, which the display may show enlarged by
    // a whole factor (and alone in a window); empty (the default): the program is never scaled.
    virtual CSize GetScaledAreaSize() const { return CSize(0, 0); }

    // Checks the program's content in the current directory instead of running, without a window:
    // writes a report (JSON when asked) to standard output and returns the exit status (0: the
    // program would run without an error, 1: something would fail). The default has nothing to
    // check and returns 2.
    virtual int CheckContent(bool json);

protected:
    int m_ExitCode = 0;
};

// The current application object (the one constructed last and still alive).
CWinApp* AfxGetApp();
// The current application's main window.
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
