#include "toolkit/window/win_app.h"

#include "toolkit/system/diag.h"
#include "toolkit/window/end_signals.h"

namespace {
CWinApp* g_CurrentApp = nullptr;
}

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName) { g_CurrentApp = this; }

CWinApp::~CWinApp()
{
    if (g_CurrentApp == this)
        g_CurrentApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0))
        ::DispatchMessage(&msg);
    m_ExitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

int CWinApp::ExitInstance() { return m_ExitCode; }

int CWinApp::RunProgram()
{
    toolkit::window::WatchEndSignals();
    // Asked to end before anything was started: nothing to undo.
    if (toolkit::window::EndSignalCame())
        return 0;
    if (!InitInstance()) {
        if (m_pMainWnd && m_pMainWnd->m_hWnd)
            m_pMainWnd->DestroyWindow();
        return ExitInstance();
    }
    if (!m_pMainWnd || !m_pMainWnd->m_hWnd || !::IsWindow(m_pMainWnd->m_hWnd)) {
        // Nothing to run a loop for: the window could not be made (no display).
        TRACE("No main window: the program ends.\n");
        return ExitInstance();
    }
    // A signal that came before the main window existed found nothing to close.
    if (toolkit::window::EndSignalCame())
        ::PostMessage(m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    return Run();
}

CWinApp* AfxGetApp() { return g_CurrentApp; }

CWnd* AfxGetMainWnd() { return g_CurrentApp ? g_CurrentApp->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() { return g_CurrentApp ? g_CurrentApp->m_hInstance : nullptr; }
