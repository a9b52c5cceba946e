// tToggleButton: a latching button. A press over the hovered area switches it on (pressed); a press
// on a switched-on area switches it off again (hover).
#pragma once

#include "widgets/tHotArea.h"

class tToggleButton : public virtual tHotArea {
public:
    // TRUE when a visible, enabled area is pressed inside: hover becomes pressed, anything else hover;
    // starts the click sound.
    BOOL OnLButtonDown(CPoint point);
    // Nothing: the toggle acts on the press.
    void OnLButtonUp(CPoint point);
    // Hover follows the pointer; a switched-on area stays on.
    void OnMouseMove(CPoint point);
};
