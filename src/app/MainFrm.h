// CMainFrame: the program's only top-level window, borderless over the whole primary screen, with
// all content in a 640 x 480 area in its middle.
#pragma once

#include "toolkit/media/mciwnd.h"
#include "toolkit/window/afxwin.h"

inline constexpr int kAreaWidth = 640;
inline constexpr int kAreaHeight = 480;

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL DestroyWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The area's top-left corner in window coordinates (negative on a screen smaller than the area).
    static CPoint GetAreaOrigin();

protected:
    int OnCreate(LPCREATESTRUCT cs);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* focusWnd);
    LRESULT OnNotifyMode(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
