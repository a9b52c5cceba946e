// A frame window of a given class and size on the fake display, created, shown and painted before
// each test, and the display put back after it: the window system without SDL.
#pragma once

#include <gtest/gtest.h>

#include "tests/fixtures/test_display.h"
#include "toolkit/window/afxwin.h"
#include "toolkit/window/window_driving.h"

template <class Frame, int Width, int Height>
class OnOffscreenDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolkit::platform::UseDisplay(&m_Display);
        m_Frame = new Frame;
        ASSERT_TRUE(m_Frame->CreateEx(0, nullptr, "Fake", WS_POPUP, 0, 0, Width, Height, nullptr, nullptr));
        m_Frame->ShowWindow(SW_SHOW);
        m_FrameWindow = m_Frame->m_hWnd;
        toolkit::window::PumpPendingMessages();
    }
    void TearDown() override
    {
        // Asked through the handle: a test may have closed the window, and the frame deleted itself
        // with it, so m_Frame may point at freed memory by now.
        ::DestroyWindow(m_FrameWindow);
        toolkit::platform::UseDisplay(nullptr);
    }

    fixtures::TestDisplay m_Display;
    Frame* m_Frame = nullptr;
    // m_Frame's window; a test that makes a new frame sets it too.
    HWND m_FrameWindow = nullptr;
};
