/*
 * Latches on the press: each press inside swaps hover and pressed, a normal area going to hover,
 * with the click sound; moves only swap normal and hover, so a pressed area stays pressed.
 */
#include "widgets/tToggleButton.h"

BOOL tToggleButton::OnLButtonDown(CPoint point)
{
    if (!m_Visible || !HitTest(point) || m_State == STATE_DISABLED) {
        return FALSE;
    }
    SetState(m_State == STATE_HOVER ? STATE_PRESSED : STATE_HOVER, TRUE);
    PlayClickSound();
    return TRUE;
}

void tToggleButton::OnLButtonUp(CPoint point) {}

void tToggleButton::OnMouseMove(CPoint point)
{
    if (!m_Visible) {
        return;
    }
    const BOOL inside = HitTest(point);
    if (m_State == STATE_HOVER && !inside) {
        SetState(STATE_NORMAL, TRUE);
    }
    if (m_State == STATE_NORMAL && inside) {
        SetState(STATE_HOVER, TRUE);
    }
}
