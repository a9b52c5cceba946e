// What a window handle points at: the window system's record of one window. Toolkit-internal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/gdi/region.h"
#include "toolkit/gdi/surface.h"
#include "toolkit/platform/display.h"
#include "toolkit/window/messages.h"

class CWnd;

struct HWND__ {
    std::string className;
    std::string title;
    WNDPROC proc = nullptr;
    CWnd* object = nullptr;
    HWND parent = nullptr;
    std::vector<HWND> children;
    CRect rect; // in the parent's client coordinates; a top-level window's in screen coordinates (OnDesktop)
    DWORD style = 0;
    DWORD exStyle = 0;
    bool visible = false;
    bool destroying = false;

    toolkit::gdi::Region update; // client coordinates
    bool erasePending = false;

    // Top-level windows only.
    toolkit::platform::NativeWindow native = 0;
    std::unique_ptr<toolkit::gdi::Surface> back;
    std::shared_ptr<void> runningCopyLock; // held while a titled top-level window exists
};

namespace toolkit::window {

// The top-level window that holds `hwnd` (itself when it is one).
HWND TopLevelOf(HWND hwnd);
// The client area's top-left corner in the coordinates of the top-level back surface.
CPoint ClientOriginOnSurface(HWND hwnd);
// The part of the back surface the window's client area may draw on: its client area, within its
// ancestors, minus its visible children. Surface coordinates.
toolkit::gdi::Region VisibleRegion(HWND hwnd);

} // namespace toolkit::window
