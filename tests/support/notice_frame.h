// A top-level frame for video tests: records the mode notices, presses and keys it receives, with
// the time each came, and may act on a notice (for example destroy the video window inside it).
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "toolkit/media/mciwnd.h"
#include "toolkit/window/afxwin.h"

namespace fixtures {

class NoticeFrame : public CFrameWnd {
public:
    struct Notice {
        HWND window;
        LONG mode;
        std::chrono::steady_clock::time_point when;
    };
    struct Input {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    std::vector<Notice> notices;
    std::vector<Input> inputs;
    // Called inside the notice handler, after it has been recorded.
    std::function<void(const Notice&)> onNotice;

    // How many notices of `mode` came.
    int Count(LONG mode) const;

protected:
    LRESULT OnNotifyMode(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);

    DECLARE_MESSAGE_MAP()
};

} // namespace fixtures
