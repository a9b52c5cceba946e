// A real top-level window for in-process tests (SDL's offscreen driver): a popup of a given size,
// shown, whose back surface the test reads.
#pragma once

#include "toolkit/window/afxwin.h"

namespace fixtures {

class TestWindow {
public:
    // A window of `width` x `height` at (0, 0). Pass a CFrameWnd subclass to test its handlers.
    TestWindow(int width, int height, CFrameWnd* frame = nullptr, const char* title = "Vestibule test");
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    CFrameWnd* Frame() const { return m_Frame; }
    HWND Hwnd() const { return m_Frame ? m_Frame->m_hWnd : nullptr; }
    // The window's back surface: what the window shows.
    const toolkit::gdi::Surface& Surface() const;
    COLORREF PixelAt(int x, int y) const;
    // Dispatches every pending message (paints, posted messages, due timers).
    void Pump() const;

private:
    CFrameWnd* m_Frame = nullptr;
};

} // namespace fixtures
