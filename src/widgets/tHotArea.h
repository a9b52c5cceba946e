// tHotArea: a windowless rectangle of the screen with a mouse state and a visibility flag, drawn by
// state. Behaviours (tPushButton ...) and looks (tButtonImage) derive from it virtually, so that a
// button made of one of each holds one area, and the behaviour's state changes draw through the look.
#pragma once

#include "toolkit/base/base.h"

class tWavePlayer;

// The states, stored and compared as these numbers.
constexpr int STATE_NORMAL = 0;   // idle, pointer not over the area
constexpr int STATE_PRESSED = 1;  // mouse button pressed over the area (a toggle: switched on)
constexpr int STATE_DISABLED = 2; // every mouse event is ignored
constexpr int STATE_HOVER = 3;    // pointer over the area, not pressed

class tHotArea {
public:
    static constexpr int STATE_NORMAL = ::STATE_NORMAL;
    static constexpr int STATE_PRESSED = ::STATE_PRESSED;
    static constexpr int STATE_DISABLED = ::STATE_DISABLED;
    static constexpr int STATE_HOVER = ::STATE_HOVER;

    tHotArea();
    virtual ~tHotArea();

    // The look of each state; nothing here.
    virtual void DrawNormal();
    virtual void DrawPressed();
    virtual void DrawDisabled();
    virtual void DrawHover();

    // A new state is stored and, when redraw is TRUE, drawn. The state it already has changes nothing
    // and draws nothing.
    void SetState(int state, BOOL redraw);
    int GetState() const;
    void SetRect(const CRect& rect);
    // Draws the current state when visible.
    void DrawState();
    // Inside the area (left and top inside, right and bottom outside) of a visible area.
    BOOL HitTest(CPoint point) const;
    // Stores the flag only: showing does not draw, hiding does not erase.
    void SetVisible(BOOL visible);
    BOOL IsVisible() const;

protected:
    CRect m_Rect;
    int m_State;
    tWavePlayer* m_pClickSound; // borrowed; started on a press
    BOOL m_Visible;

    // Starts the click sound, if one is attached.
    void PlayClickSound();
    // Hover follows the pointer over a visible, enabled area; a pressed area the pointer leaves turns
    // normal (the press is abandoned).
    void FollowPointer(CPoint point);
};
