// The application object: one running copy, the main window, and the program started at exit.
#include "app/Vestibule.h"

#include <cstdio>
#include <string>

#include "app/MainFrm.h"
#include "app/VestibuleCommandLine.h"
#include "app/check/tContentCheck.h"
#include "toolkit/system/process.h"

CVestibuleApp::CVestibuleApp()
    : CWinApp(nullptr)
{}

BOOL CVestibuleApp::InitInstance()
{
    // Another copy (or any window titled like ours) is running: end silently.
    if (FindWindow(nullptr, kMainWindowTitle) != nullptr)
        return FALSE;

    auto* frame = new CMainFrame;
    if (!frame->m_hWnd) {
        // No display, or no window on it: a frame deletes itself only when its window goes, and it
        // never had one. Without a main window RunProgram reports why the program cannot run.
        delete frame;
        return TRUE;
    }
    m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    return TRUE;
}

std::unique_ptr<CCommandLineInfo> CVestibuleApp::CreateCommandLineInfo() const
{
    return std::make_unique<CVestibuleCommandLineInfo>();
}

int CVestibuleApp::ProcessShellCommand(CCommandLineInfo& info)
{
    const auto& line = static_cast<const CVestibuleCommandLineInfo&>(info);
    if (!line.m_Check || line.m_Help || line.m_Version)
        return CWinApp::ProcessShellCommand(info);
    if (!EnterFolder(info))
        return kBadCommandLine;
    std::string report;
    const int status = RunContentCheck(line.m_Json, report);
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);
    return status;
}

int CVestibuleApp::ExitInstance()
{
    const int code = CWinApp::ExitInstance();
    if (!m_LaunchFile.IsEmpty()) {
        CString command;
        command.Format("%s\\%s", static_cast<const char*>(m_LaunchDir), static_cast<const char*>(m_LaunchFile));
        WinExec(command, SW_SHOW);
    }
    return code;
}
