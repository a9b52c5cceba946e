/*
 * Holds the area's rectangle, state and visibility, and turns a state into the matching virtual
 * draw that a look supplies; drawing and hit tests do nothing while hidden, and an area starts
 * hidden and normal at (0, 0, 100, 100).
 */
#include "widgets/tHotArea.h"

#include "sound/tWavePlayer.h"

tHotArea::tHotArea()
    : m_Rect(0, 0, 100, 100)
    , m_State(STATE_NORMAL)
    , m_pClickSound(nullptr)
    , m_Visible(FALSE)
{}

tHotArea::~tHotArea() = default;

void tHotArea::DrawNormal() {}
void tHotArea::DrawPressed() {}
void tHotArea::DrawDisabled() {}
void tHotArea::DrawHover() {}

void tHotArea::SetState(int state, BOOL redraw)
{
    // A repeated state, such as hover on each move inside, stores and draws nothing.
    if (state == m_State) {
        return;
    }
    m_State = state;
    if (redraw) {
        DrawState();
    }
}

int tHotArea::GetState() const { return m_State; }

void tHotArea::SetRect(const CRect& rect) { m_Rect = rect; }

void tHotArea::DrawState()
{
    if (!m_Visible) {
        return;
    }
    switch (m_State) {
    case STATE_NORMAL: DrawNormal(); break;
    case STATE_PRESSED: DrawPressed(); break;
    case STATE_DISABLED: DrawDisabled(); break;
    case STATE_HOVER: DrawHover(); break;
    // Any other number draws nothing.
    default: break;
    }
}

BOOL tHotArea::HitTest(CPoint point) const
{
    if (!m_Visible) {
        return FALSE;
    }
    return m_Rect.PtInRect(point);
}

void tHotArea::SetVisible(BOOL visible) { m_Visible = visible; }

BOOL tHotArea::IsVisible() const { return m_Visible; }

void tHotArea::PlayClickSound()
{
    if (m_pClickSound != nullptr) {
        m_pClickSound->Play();
    }
}

void tHotArea::FollowPointer(CPoint point)
{
    if (!m_Visible || m_State == STATE_DISABLED) {
        return;
    }
    // A pressed area the pointer stays in stays pressed; a disabled one never changes here.
    const BOOL inside = HitTest(point);
    if (m_State == STATE_NORMAL && inside) {
        SetState(STATE_HOVER, TRUE);
    } else if (m_State == STATE_HOVER && !inside) {
        SetState(STATE_NORMAL, TRUE);
    } else if (m_State == STATE_PRESSED && !inside) {
        SetState(STATE_NORMAL, TRUE);
    }
}
