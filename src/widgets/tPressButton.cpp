/*
 * Acts on the press: the down handler presses the area, sounds the click and returns TRUE, while
 * the release only turns the area to hover.
 */
#include "widgets/tPressButton.h"

BOOL tPressButton::OnLButtonDown(CPoint point)
{
    if (!m_Visible || !HitTest(point) || m_State == STATE_DISABLED) {
        return FALSE;
    }
    SetState(STATE_PRESSED, TRUE);
    PlayClickSound();
    return TRUE;
}

void tPressButton::OnLButtonUp(CPoint point)
{
    if (!m_Visible || m_State == STATE_DISABLED || !HitTest(point)) {
        return;
    }
    SetState(STATE_HOVER, TRUE);
}

void tPressButton::OnMouseMove(CPoint point) { FollowPointer(point); }
