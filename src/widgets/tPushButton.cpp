/*
 * A click is reported at release only while the area is still pressed, because FollowPointer
 * resets a press the pointer left; a release without that press returns FALSE.
 */
#include "widgets/tPushButton.h"

void tPushButton::OnLButtonDown(CPoint point)
{
    if (!m_Visible || !HitTest(point) || m_State == STATE_DISABLED) {
        return;
    }
    SetState(STATE_PRESSED, TRUE);
    PlayClickSound();
}

BOOL tPushButton::OnLButtonUp(CPoint point)
{
    if (!m_Visible || m_State == STATE_DISABLED || !HitTest(point)) {
        return FALSE;
    }
    const int before = m_State;
    SetState(STATE_HOVER, TRUE);
    return before == STATE_PRESSED ? TRUE : FALSE;
}

void tPushButton::OnMouseMove(CPoint point) { FollowPointer(point); }
