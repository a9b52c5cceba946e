#include "app/MainFrm.h"

#include "app/Vestibule.h"

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_MESSAGE(MCIWNDM_NOTIFYMODE, OnNotifyMode)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    Create(nullptr, kMainWindowTitle, WS_OVERLAPPEDWINDOW, rectDefault, nullptr, nullptr);
}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::DestroyWindow() { return CFrameWnd::DestroyWindow(); }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = static_cast<LONG>(WS_POPUP);
    cs.hMenu = nullptr;
    cs.x = 0;
    cs.y = 0;
    cs.cx = GetSystemMetrics(SM_CXSCREEN);
    cs.cy = GetSystemMetrics(SM_CYSCREEN);
    return CFrameWnd::PreCreateWindow(cs);
}

CPoint CMainFrame::GetAreaOrigin()
{
    return CPoint((GetSystemMetrics(SM_CXSCREEN) - kAreaWidth) / 2, (GetSystemMetrics(SM_CYSCREEN) - kAreaHeight) / 2);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return 0;
}

BOOL CMainFrame::OnEraseBkgnd(CDC* dc)
{
    CBrush* old = static_cast<CBrush*>(dc->SelectStockObject(BLACK_BRUSH));
    CRect clip;
    dc->GetClipBox(&clip);
    dc->PatBlt(clip.left, clip.top, clip.Width(), clip.Height(), PATCOPY);
    dc->SelectObject(old);
    return TRUE;
}

void CMainFrame::OnPaint() { CPaintDC dc(this); }

void CMainFrame::OnTimer(UINT_PTR id) { CFrameWnd::OnTimer(id); }

void CMainFrame::OnKeyDown(UINT key, UINT repeat, UINT flags) { CFrameWnd::OnKeyDown(key, repeat, flags); }

void CMainFrame::OnLButtonDown(UINT flags, CPoint point) { CFrameWnd::OnLButtonDown(flags, point); }

void CMainFrame::OnLButtonUp(UINT flags, CPoint point) { CFrameWnd::OnLButtonUp(flags, point); }

void CMainFrame::OnMouseMove(UINT flags, CPoint point) { CFrameWnd::OnMouseMove(flags, point); }

void CMainFrame::OnSetFocus(CWnd* oldWnd) { CFrameWnd::OnSetFocus(oldWnd); }

void CMainFrame::OnKillFocus(CWnd* newWnd) { CFrameWnd::OnKillFocus(newWnd); }

BOOL CMainFrame::OnQueryNewPalette() { return FALSE; }

void CMainFrame::OnPaletteChanged(CWnd*) {}

LRESULT CMainFrame::OnNotifyMode(WPARAM, LPARAM) { return 0; }
