// Device contexts of windows: a client DC, the paint cycle's DC with its erase step, and the
// screen DC.
#pragma once

#include "toolkit/gdi/cdc.h"
#include "toolkit/window/messages.h"

class CWnd;

// A DC for a window's client area; CClientDC(nullptr) is the screen DC (it answers device
// capabilities; drawing on it changes nothing).
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    HWND m_hWnd = nullptr;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

// The DC of one paint: clipped to the update region, which it validates. When an erase was asked
// for, WM_ERASEBKGND is sent with this DC before the constructor returns.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd = nullptr;
};

// The DC of a paint for a window handle (the window system's default painting uses it).
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
