// The application object: one running copy, the main window, and the program started at exit.
#include "app/Vestibule.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/MainFrm.h"
#include "app/MenuVoice.h"
#include "app/VestibuleCommandLine.h"
#include "app/check/tCheckPage.h"
#include "app/ContentFiles.h"
#include "app/check/tContentCheck.h"
#include "namelist/tContentCodePage.h"
#include "toolkit/base/ascii_case.h"
#include "toolkit/system/process.h"

CVestibuleApp::CVestibuleApp()
    : CWinApp(kProgramName)
{}

BOOL CVestibuleApp::InitInstance()
{
    // Another copy (or any window titled like ours) is running: end silently.
    if (FindWindow(nullptr, kMainWindowTitle) != nullptr)
        return FALSE;
    // The content's text is decoded as it is read, so its code page is known first.
    ChooseContentCodePage(kListFile);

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
    SetCommandLineCodePage(line.m_CodePage);
    if (!line.m_Check || line.m_Help || line.m_Version) {
        if (!line.m_Help && !line.m_Version)
            SetMenuAccessChoices({line.m_Speak, line.m_NoGlide});
        return CWinApp::ProcessShellCommand(info);
    }
    if (!line.m_PicturesDir.empty() && !MakePicturesFolder(line))
        return kBadCommandLine;
    if (!EnterFolder(info))
        return kBadCommandLine;
    // The report goes out as it is written: a long list is never held as one text.
    const tReportSink toStdout = [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); };
    if (line.m_PicturesDir.empty()) {
        const int status = RunContentCheck(line.m_Json, toStdout);
        std::fflush(stdout);
        return status;
    }
    // The pictures need the entries, so they are kept.
    const std::unique_ptr<tReportWriter> writer = line.m_Json ? MakeJsonReport(toStdout) : MakeTextReport(toStdout);
    const tCheckReport report = CheckContent(*writer, true);
    const int status = report.ExitStatus();
    std::fflush(stdout);
    // Pictures the menu could not be taken to are said on stderr and the status stays the check's;
    // pictures or a page that could not be written make the run fail with a status of its own.
    std::string problem;
    const int factor = line.m_Scale > 0 ? line.m_Scale : 1;
    const tPicturesResult pictures =
        WriteCheckPictures(report, line.m_PicturesDir, factor, line.m_PictureEntries, problem);
    if (pictures == tPicturesResult::Written)
        return status;
    std::fprintf(stderr, "vestibule: --pictures: %s%s\n", problem.c_str(),
                 pictures == tPicturesResult::NotWritten ? " (no page written)" : "");
    return pictures == tPicturesResult::NotWritten ? kPicturesNotWritten : status;
}

namespace {

// Whether `out` is the content folder itself, or its WH_Data (in any case) or a folder inside it,
// links followed: the check writes nothing into the content.
bool IsInTheContent(const std::filesystem::path& out, const std::filesystem::path& content)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path o = fs::weakly_canonical(fs::absolute(out, error), error);
    const fs::path c = fs::weakly_canonical(fs::absolute(content, error), error);
    if (error)
        return false;
    if (o == c)
        return true;
    const fs::path inside = o.lexically_relative(c);
    return !inside.empty() && *inside.begin() != ".." &&
           toolkit::EqualIgnoringAsciiCase(inside.begin()->string(), "WH_Data");
}

} // namespace

bool CVestibuleApp::MakePicturesFolder(const CVestibuleCommandLineInfo& line)
{
    namespace fs = std::filesystem;
    const fs::path folder(line.m_PicturesDir);
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    const std::string content = line.FolderToEnter().path;
    std::string problem;
    if (IsInTheContent(folder, content.empty() ? "." : content))
        problem = "--pictures: '" + line.m_PicturesDir +
                  "' is the content folder or inside its WH_Data; the check writes nothing into the content";
    else if (fs::exists(status) && !fs::is_directory(status))
        problem = "--pictures: '" + line.m_PicturesDir + "' is a file, not a folder";
    else if (!fs::exists(status) && !fs::create_directories(folder, error) && error)
        problem = "--pictures: cannot make '" + line.m_PicturesDir + "': " + error.message();
    if (problem.empty())
        return true;
    std::fputs(line.ProblemLine({problem}).c_str(), stderr);
    return false;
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
