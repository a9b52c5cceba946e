#include "toolkit/window/win_app.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "toolkit/platform/display.h"
#include "toolkit/platform/scaled_display.h"

#include "toolkit/system/diag.h"
#include "toolkit/system/program_name.h"
#include "toolkit/window/end_signals.h"
#include "toolkit/window/window_state.h"

namespace {

CWinApp* g_CurrentApp = nullptr;

// The one line that tells why the program cannot run at all (`what`: what could not be done),
// in the display's own words where it gave any.
void ReportCannotRun(const char* what)
{
    std::string reason = toolkit::window::TheDisplay().FailureReason();
    if (reason.empty())
        reason = "no reason given";
    CString line;
    line.Format("%s: %s: %s\n", program_invocation_short_name, what, reason.c_str());
    OutputDebugString(line);
}

} // namespace

CWinApp::CWinApp(LPCSTR appName)
    : m_pszAppName(appName)
{
    g_CurrentApp = this;
    if (appName != nullptr)
        toolkit::system::SetProgramName(appName);
}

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
        // Nothing to run a loop for: there is no display, or the window could not be made on it.
        ReportCannotRun(toolkit::window::DisplayStarted() ? "cannot make the window" : "cannot open a display");
        ExitInstance();
        return 1;
    }
    // A signal that came before the main window existed found nothing to close.
    if (toolkit::window::EndSignalCame())
        ::PostMessage(m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    return Run();
}

std::unique_ptr<CCommandLineInfo> CWinApp::CreateCommandLineInfo() const
{
    return std::make_unique<CCommandLineInfo>();
}

toolkit::options::ParseError CWinApp::ParseCommandLine(CCommandLineInfo& info) const
{
    return info.Parse(std::vector<std::string_view>(m_Arguments.begin(), m_Arguments.end()));
}

BOOL CWinApp::EnterFolder(const CCommandLineInfo& info) const
{
    const CCommandLineInfo::Folder folder = info.FolderToEnter();
    if (folder.path.empty() || chdir(folder.path.c_str()) == 0)
        return TRUE;
    const std::string problem =
        std::string(folder.option) + ": cannot enter '" + folder.path + "': " + std::strerror(errno);
    std::fputs(info.ProblemLine({problem}).c_str(), stderr);
    return FALSE;
}

int CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    if (info.m_Help) {
        std::fputs(info.HelpText().c_str(), stdout);
        return 0;
    }
    if (info.m_Version) {
        std::fputs(info.VersionText().c_str(), stdout);
        return 0;
    }
    if (!EnterFolder(info))
        return kBadCommandLine;
    // The display shows the program's picture enlarged; it lives to the end, as windows may be
    // destroyed during exit.
    toolkit::platform::ScaleRequest scale;
    scale.factor = info.m_Scale;
    scale.windowed = info.m_Windowed;
    scale.content = info.m_ScaledArea;
    auto* display = new toolkit::platform::ScaledDisplay(toolkit::platform::CurrentDisplay(), scale);
    toolkit::platform::UseDisplay(display);

    const int code = RunProgram();
    toolkit::platform::CurrentDisplay().Shutdown();
    return code;
}

CWinApp* AfxGetApp() { return g_CurrentApp; }

CWnd* AfxGetMainWnd() { return g_CurrentApp ? g_CurrentApp->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() { return g_CurrentApp ? g_CurrentApp->m_hInstance : nullptr; }
