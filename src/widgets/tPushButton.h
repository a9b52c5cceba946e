// tPushButton: the behaviour of every button of the menu. A click is a press inside the area and a
// release inside it without the pointer leaving the area in between.
#pragma once

#include "widgets/tHotArea.h"

class tPushButton : public virtual tHotArea {
public:
    // Presses a visible, enabled area when the point is inside; starts the click sound on every such
    // press, also when already pressed.
    void OnLButtonDown(CPoint point);
    // TRUE when the release inside the area completes a click; the area then shows hover.
    BOOL OnLButtonUp(CPoint point);
    // Hover follows the pointer; a pressed area that the pointer leaves turns normal (press abandoned).
    void OnMouseMove(CPoint point);
};
