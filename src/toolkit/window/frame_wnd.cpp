/*
 * Frame windows: Create turns a rectangle into a position and size for CreateEx, PreCreateWindow
 * fills in the toolkit's class and a client edge, and PostNcDestroy deletes the object after the
 * window's last message.
 */
#include "toolkit/window/frame_wnd.h"

#include "toolkit/window/win_app.h"

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCSTR menuName,
                       DWORD exStyle)
{
    // Only left is checked: rectDefault's left of CW_USEDEFAULT makes all four values default,
    // while a rectangle such as (10,20,110,220) gives width 100 and height 200.
    const bool useDefault = rect.left == CW_USEDEFAULT;
    const int x = useDefault ? CW_USEDEFAULT : rect.left;
    const int y = useDefault ? CW_USEDEFAULT : rect.top;
    const int width = useDefault ? CW_USEDEFAULT : rect.right - rect.left;
    const int height = useDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    return CreateEx(exStyle, className, title, style, x, y, width, height, parent ? parent->m_hWnd : nullptr, nullptr);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxWndClassName;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

void CFrameWnd::PostNcDestroy() { delete this; }

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }

void CFrameWnd::OnSetFocus(CWnd* oldWnd) { CWnd::OnSetFocus(oldWnd); }
