// The video control: a child window that plays a video file (FFmpeg decodes it; the picture is
// scaled to the window and the sound track plays with it), driven by the media-control messages and
// reporting its mode to its parent. Also the media control interface's direct device commands.
#pragma once

#include <cstdint>

#include "toolkit/base/win_types.h"
#include "toolkit/window/messages.h"

using DWORD_PTR = std::uintptr_t;
using MCIDEVICEID = UINT;
using MCIERROR = DWORD;

// The control's window class.
inline constexpr const char* MCIWND_WINDOW_CLASS = "MCIWndClass";

// Control styles (the low word; window-style bits may be added).
constexpr DWORD MCIWNDF_NOAUTOSIZEWINDOW = 0x0001; // the window keeps its size when the picture's changes
constexpr DWORD MCIWNDF_NOPLAYBAR = 0x0002;        // no play bar
constexpr DWORD MCIWNDF_NOAUTOSIZEMOVIE = 0x0004;  // the picture keeps its own size instead of following the window
constexpr DWORD MCIWNDF_NOMENU = 0x0008;           // no pop-up menu
constexpr DWORD MCIWNDF_SHOWNAME = 0x0010;
constexpr DWORD MCIWNDF_SHOWPOS = 0x0020;
constexpr DWORD MCIWNDF_SHOWMODE = 0x0040;
constexpr DWORD MCIWNDF_NOTIFYMODE = 0x0100; // the parent is told of every change of mode
constexpr DWORD MCIWNDF_NOTIFYPOS = 0x0200;
constexpr DWORD MCIWNDF_NOTIFYSIZE = 0x0400;
constexpr DWORD MCIWNDF_NOTIFYMEDIA = 0x0880;
constexpr DWORD MCIWNDF_NOTIFYERROR = 0x1000; // the parent is told of errors
constexpr DWORD MCIWNDF_NOERRORDLG = 0x4000;  // errors are not reported by the control itself

// Media-control commands the control takes as window messages.
constexpr UINT MCI_OPEN = 0x0803;
constexpr UINT MCI_CLOSE = 0x0804;
constexpr UINT MCI_PLAY = 0x0806;
constexpr UINT MCI_STOP = 0x0808;

// Command flags.
constexpr DWORD MCI_NOTIFY = 0x00000001;
constexpr DWORD MCI_WAIT = 0x00000002;

// Control messages.
constexpr UINT MCIWNDM_GETDEVICEID = WM_USER + 100; // 0x464: the open device's identifier, 0 when none
constexpr UINT MCIWNDM_GETMODE = WM_USER + 106;     // the current mode; wParam/lParam: optional text buffer
constexpr UINT MCIWNDM_SETPALETTE = WM_USER + 127;  // 0x47F: wParam: palette handle
constexpr UINT MCIWNDM_GETERROR = WM_USER + 128;    // the last error code; lParam/wParam: text buffer/size
constexpr UINT MCIWNDM_NOTIFYMODE = WM_USER + 200;  // 0x4C8, to the parent: wParam: control, lParam: mode
constexpr UINT MCIWNDM_NOTIFYERROR = WM_USER + 205; // wParam: control, lParam: error code

// Modes.
constexpr LONG MCI_MODE_NOT_READY = 524;
constexpr LONG MCI_MODE_STOP = 525;
constexpr LONG MCI_MODE_PLAY = 526;
constexpr LONG MCI_MODE_RECORD = 527;
constexpr LONG MCI_MODE_SEEK = 528;
constexpr LONG MCI_MODE_PAUSE = 529;
constexpr LONG MCI_MODE_OPEN = 530;

// Error results of commands (0 is success).
constexpr MCIERROR MCIERR_BASE = 256;
constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1;
constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18;
constexpr MCIERROR MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19;
constexpr MCIERROR MCIERR_DEVICE_NOT_READY = MCIERR_BASE + 20;
constexpr MCIERROR MCIERR_INVALID_FILE = MCIERR_BASE + 40;
constexpr MCIERROR MCIERR_FILE_READ = MCIERR_BASE + 92;

// Creates the control as a visible child of `parent` (a top-level window when there is none) and
// opens `file` (backslashes allowed; opening reads the file's header only). The window exists even
// when the file cannot be opened: it then has no device, and a later MCI_PLAY fails, reports the
// error and notifies the stopped mode. Returns the control's window, null when it cannot be made.
HWND MCIWndCreate(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file);

// A command sent straight to an open device. MCI_CLOSE closes it (stopping play at once) and
// MCI_STOP stops it; MCIERR_INVALID_DEVICE_ID when no device has the identifier. UI thread only.
MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR param);
