#include "app/MciWnd.h"

#include "support/tErrorLog.h"

WNDPROC CMciWnd::s_pfnSuper = nullptr;

// The owner-draw messages pass straight to the control's procedure; the handler needs to know which.
#define ON_MCIWND_ITEM_MESSAGE(msg) AFX_MSG_HANDLER(msg, return self->OnItemMessage(msg, wParam, lParam))

BEGIN_MESSAGE_MAP(CMciWnd, CWnd)
ON_MCIWND_ITEM_MESSAGE(WM_DRAWITEM)
ON_MCIWND_ITEM_MESSAGE(WM_MEASUREITEM)
ON_MCIWND_ITEM_MESSAGE(WM_DELETEITEM)
ON_MCIWND_ITEM_MESSAGE(WM_COMPAREITEM)
ON_WM_DESTROY()
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_MESSAGE(MCIWNDM_NOTIFYERROR, OnNotifyError)
END_MESSAGE_MAP()

CMciWnd::CMciWnd() = default;

CMciWnd::~CMciWnd() = default;

BOOL CMciWnd::Create(CWnd* parent, DWORD style, LPCSTR file)
{
    HWND parentHwnd = parent ? parent->GetSafeHwnd() : nullptr;
    HWND hwnd = MCIWndCreate(parentHwnd, AfxGetInstanceHandle(), style, file);
    if (!hwnd) {
        // Nothing will ever play: report it, and let the parent hear the stopped mode once this
        // call has returned, so that it moves on instead of waiting for the end of the video.
        tErrorLog::LogPrintf("The video window for '%s' cannot be created\n", file ? file : "");
        if (parentHwnd && (style & MCIWNDF_NOTIFYMODE))
            ::PostMessage(parentHwnd, MCIWNDM_NOTIFYMODE, 0, MCI_MODE_STOP);
        return FALSE;
    }
    SubclassWindow(hwnd);
    return TRUE;
}

MCIDEVICEID CMciWnd::GetDeviceID() { return static_cast<MCIDEVICEID>(SendMessage(MCIWNDM_GETDEVICEID, 0, 0)); }

void CMciWnd::Play() { SendMessage(MCI_PLAY, 0, 0); }

void CMciWnd::SetPalette(HPALETTE palette) { SendMessage(MCIWNDM_SETPALETTE, reinterpret_cast<WPARAM>(palette), 0); }

DWORD CMciWnd::CloseDevice()
{
    const MCIDEVICEID id = GetDeviceID();
    SendMessage(MCI_CLOSE, MCI_WAIT, 0);
    if (id == 0)
        return 0;
    // The control has closed the device already; the direct close then fails, and that is expected.
    return mciSendCommand(id, MCI_CLOSE, MCI_WAIT, 0);
}

BOOL CMciWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ::CallWindowProc(*GetSuperWndProcAddr(), m_hWnd, WM_COMMAND, wParam, lParam);
    HWND sender = reinterpret_cast<HWND>(lParam);
    if (LOWORD(wParam) != 0 && (sender == nullptr || ::IsWindow(sender)))
        CWnd::OnCommand(wParam, lParam);
    return TRUE;
}

WNDPROC* CMciWnd::GetSuperWndProcAddr() { return &s_pfnSuper; }

LRESULT CMciWnd::OnItemMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::CallWindowProc(*GetSuperWndProcAddr(), m_hWnd, message, wParam, lParam);
}

void CMciWnd::OnDestroy()
{
    CloseDevice();
    CWnd::OnDestroy();
}

int CMciWnd::OnCreate(LPCREATESTRUCT) { return 0; }

void CMciWnd::OnLButtonDown(UINT flags, CPoint point)
{
    ::SendMessage(::GetParent(m_hWnd), WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

void CMciWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    ::SendMessage(::GetParent(m_hWnd), WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
}

LRESULT CMciWnd::OnNotifyError(WPARAM, LPARAM lParam)
{
    char text[200] = {};
    SendMessage(MCIWNDM_GETERROR, sizeof text, reinterpret_cast<LPARAM>(text));
    CString name;
    GetWindowText(name);
    // The log echoes the line on the debug output; no box waits for the user during the intro.
    tErrorLog::LogPrintf("The video '%s' cannot be played (error %u): %s\n", static_cast<const char*>(name),
                         static_cast<unsigned>(lParam), text);
    return 0;
}
