// CFileDialog: the open-file (and save-file) dialog. It runs `zenity --file-selection` when zenity is
// on $PATH; without it (or without a display for it) the dialog ends as cancelled.
#pragma once

#include <string>
#include <vector>

#include "toolkit/base/cobject.h"
#include "toolkit/base/cstring.h"
#include "toolkit/base/win_types.h"

class CWnd;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class CFileDialog : public CObject {
public:
    // filter: pairs of a description and its patterns ("Text (*.txt)|*.txt;*.log|All files|*.*||").
    explicit CFileDialog(BOOL openFileDialog, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                         CWnd* parent = nullptr);

    // Shows the dialog and waits for it: IDOK with a file chosen, else IDCANCEL.
    virtual int DoModal();

    // The chosen file: its full path, its name, and its extension without the dot.
    CString GetPathName() const { return m_PathName; }
    CString GetFileName() const;
    CString GetFileExt() const;

    // The program arguments of the zenity call for this dialog (argv without the program name).
    std::vector<std::string> ZenityArguments() const;

private:
    bool m_Open;
    CString m_DefaultExt;
    CString m_InitialName;
    DWORD m_Flags;
    CString m_Filter;
    CString m_PathName;
};
