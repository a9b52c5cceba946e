// CMciWnd: the window object of the intro video. It creates the video control as a child of the main
// window and attaches itself in front of the control's own procedure; presses and keys go to the main
// window instead of the control; destroying the window closes the media device.
#pragma once

#include "toolkit/media/mciwnd.h"
#include "toolkit/window/afxwin.h"

class CMciWnd : public CWnd {
public:
    // The class's name for run-time type checks.
    static constexpr LPCSTR kClassName = "CMciWnd";

    CMciWnd();
    ~CMciWnd() override;

    // Creates the control (MCIWndCreate) as a child of `parent` with `style` and opens `file`, then
    // attaches this object to it. FALSE when no window could be made.
    BOOL Create(CWnd* parent, DWORD style, LPCSTR file);
    // The media device of the control; 0 when none is open.
    MCIDEVICEID GetDeviceID();
    // Plays from the current position to the end.
    void Play();
    void SetPalette(HPALETTE palette);
    // Closes the device through the control, then directly by its identifier; the last close's result.
    DWORD CloseDevice();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    WNDPROC* GetSuperWndProcAddr() override;

protected:
    LRESULT OnItemMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    int OnCreate(LPCREATESTRUCT cs);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    // The control's report of a video it cannot open or play: written to the error log.
    LRESULT OnNotifyError(WPARAM wParam, LPARAM lParam);

    // The control's own window procedure, behind every CMciWnd.
    static WNDPROC s_pfnSuper;

    DECLARE_MESSAGE_MAP()
};
