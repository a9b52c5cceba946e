/*
 * Wraps a frame window for tests. The constructor creates and shows the window, and the destructor
 * tears it down. The read helpers reach the window's back surface through its HWND.
 */
#include "tests/support/test_window.h"

#include "toolkit/window/window_testing.h"

namespace fixtures {

// The fixture owns the frame in both cases: a passed subclass is torn down by the destructor just
// like the default one.
TestWindow::TestWindow(int width, int height, CFrameWnd* frame, const char* title)
    : m_Frame(frame ? frame : new CFrameWnd)
{
    m_Frame->CreateEx(0, nullptr, title, WS_POPUP, 0, 0, width, height, nullptr, nullptr);
    m_Frame->ShowWindow(SW_SHOW);
}

TestWindow::~TestWindow()
{
    // The frame deletes itself when its window is destroyed.
    if (m_Frame && m_Frame->m_hWnd)
        m_Frame->DestroyWindow();
    else
        delete m_Frame;
}

const toolkit::gdi::Surface& TestWindow::Surface() const { return *toolkit::window::BackSurfaceOf(Hwnd()); }

COLORREF TestWindow::PixelAt(int x, int y) const { return toolkit::gdi::ColorFromPixel(Surface().At(x, y)); }

void TestWindow::Pump() const { toolkit::window::PumpPendingMessages(); }

} // namespace fixtures
