// CVestibuleApp: the application object. It lets only one copy run, creates the main window, and
// starts the program the user chose to run after the menu has closed.
#pragma once

#include "toolkit/window/afxwin.h"

class CVestibuleCommandLineInfo;

// The title of the main window, by which a running copy is found.
inline constexpr const char* kMainWindowTitle = "Moonweir";
// The program's name, which the toolkit names the program's files after: the registry's folder and
// $VESTIBULE_REGISTRY, the lock of a running copy, lib/vestibule of the video module. Stored
// registries and running older copies rely on it: it never changes.
inline constexpr const char* kProgramName = "vestibule";

class CVestibuleApp : public CWinApp {
public:
    CVestibuleApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The menu's command line (CVestibuleCommandLineInfo): the shared options and --check.
    std::unique_ptr<CCommandLineInfo> CreateCommandLineInfo() const override;
    // `vestibule --check`: the content folder checked through the menu's own readers; else the
    // toolkit's way (help, version, or the menu on the screen).
    int ProcessShellCommand(CCommandLineInfo& info) override;

    // The status of `--check --pictures` when a picture or the page could not be written.
    static constexpr int kPicturesNotWritten = 3;

    // --pictures OUT: made when missing; false (after one line on stderr) when it is a file, cannot
    // be made, or is the content folder or inside its WH_Data (the check writes nothing there).
    static bool MakePicturesFolder(const CVestibuleCommandLineInfo& line);

    CString m_LaunchDir;  // folder of the program to start at exit
    CString m_LaunchFile; // program (with arguments) to start at exit; empty: nothing
};
