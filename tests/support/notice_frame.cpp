/*
 * Implements NoticeFrame's handlers. The message map routes MCIWnd mode notices, left presses and
 * key downs to them, and each handler appends one record to the public vectors in the order the
 * messages arrive. Count scans the notices for one mode.
 */
#include "tests/support/notice_frame.h"

namespace fixtures {

BEGIN_MESSAGE_MAP(NoticeFrame, CFrameWnd)
ON_MESSAGE(MCIWNDM_NOTIFYMODE, OnNotifyMode)
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

int NoticeFrame::Count(LONG mode) const
{
    int n = 0;
    for (const Notice& notice : notices)
        n += notice.mode == mode ? 1 : 0;
    return n;
}

LRESULT NoticeFrame::OnNotifyMode(WPARAM wParam, LPARAM lParam)
{
    // wParam carries the sending window and lParam the new mode; the time is taken on arrival.
    // onNotice runs after the push, so the callback already finds the notice in the list.
    notices.push_back(Notice{reinterpret_cast<HWND>(wParam), static_cast<LONG>(lParam), std::chrono::steady_clock::now()});
    if (onNotice)
        onNotice(notices.back());
    return 0;
}

void NoticeFrame::OnLButtonDown(UINT flags, CPoint point)
{
    // Packs the point back into lParam, with the flags in wParam, as in a real WM_LBUTTONDOWN.
    inputs.push_back(Input{WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y)});
}

void NoticeFrame::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // MAKELPARAM keeps 16 bits of each value: the repeat count in the low word and the flags in
    // the high word.
    inputs.push_back(Input{WM_KEYDOWN, key, MAKELPARAM(repeat, flags)});
}

} // namespace fixtures
