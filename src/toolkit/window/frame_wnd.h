// CFrameWnd: a top-level frame window. It deletes its object when its window has gone.
#pragma once

#include "toolkit/window/cwnd.h"

class CFrameWnd : public CWnd {
public:
    static const CRect rectDefault;

    CFrameWnd() = default;
    ~CFrameWnd() override = default;

    BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* parent = nullptr, LPCSTR menuName = nullptr, DWORD exStyle = 0);
    // The frame picks the toolkit's frame class and adds the client edge.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnSetFocus(CWnd* oldWnd);
};
