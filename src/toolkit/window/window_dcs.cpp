// Device contexts of windows: a client DC, and the paint cycle's DC with its erase step.
#include "toolkit/window/window_dcs.h"

#include "toolkit/window/cwnd.h"
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_record.h"

namespace {

// Prepares `dc` for a paint of `hwnd`: clipped to the update region, which is then validated.
void PreparePaint(HWND hwnd, CDC& dc, PAINTSTRUCT& ps)
{
    // The paint starts empty with no erase asked, so a handle that is not a window returns a DC
    // that is not attached to any surface and an empty rcPaint.
    ps = PAINTSTRUCT{&dc, FALSE, RECT{0, 0, 0, 0}};
    if (!IsWindow(hwnd))
        return;
    HWND top = toolkit::window::TopLevelOf(hwnd);
    const CPoint origin = toolkit::window::ClientOriginOnSurface(hwnd);
    // The update region is in client coordinates; moved by the client origin it is in surface
    // coordinates, then cut to the part the window may draw on.
    toolkit::gdi::Region clip = hwnd->update;
    clip.Offset(origin.x, origin.y);
    clip.Intersect(toolkit::window::VisibleRegion(hwnd));
    const bool erase = hwnd->erasePending;
    // rcPaint is read before the region is cleared; clearing validates it, so the next paint sees
    // only what is invalidated after this one.
    ps.rcPaint = hwnd->update.Bounds();
    hwnd->update.Clear();
    hwnd->erasePending = false;
    // The DC is attached before WM_ERASEBKGND so the erase handler draws through the same clip as
    // the paint.
    dc.AttachToSurface(top->back.get(), origin, clip);
    if (erase)
        ps.fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0) ? FALSE : TRUE;
}

} // namespace

CClientDC::CClientDC(CWnd* wnd)
{
    // With no window this is the screen DC: it is given only the screen's size and no surface.
    if (!wnd) {
        m_IsScreenDC = true;
        m_ScreenSize = CSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        return;
    }
    m_hWnd = wnd->m_hWnd;
    if (!IsWindow(m_hWnd))
        return;
    HWND top = toolkit::window::TopLevelOf(m_hWnd);
    AttachToSurface(top->back.get(), toolkit::window::ClientOriginOnSurface(m_hWnd),
                    toolkit::window::VisibleRegion(m_hWnd));
}

CClientDC::~CClientDC() = default;

CPaintDC::CPaintDC(CWnd* wnd)
    : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    PreparePaint(m_hWnd, *this, m_ps);
}

CPaintDC::~CPaintDC() = default;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    // The DC lives on the heap and is owned through ps->hdc; EndPaint deletes it, so each
    // BeginPaint needs one EndPaint with the same PAINTSTRUCT.
    auto* dc = new CDC;
    PreparePaint(hwnd, *dc, *ps);
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps)
{
    delete ps->hdc;
    return TRUE;
}
