// tPressButton: a button that reports on the press instead of the release.
#pragma once

#include "widgets/tHotArea.h"

class tPressButton : public virtual tHotArea {
public:
    // TRUE when a visible, enabled area is pressed inside; starts the click sound.
    BOOL OnLButtonDown(CPoint point);
    // A release inside a visible, enabled area shows hover.
    void OnLButtonUp(CPoint point);
    // As tPushButton: hover follows the pointer, a pressed area left by the pointer turns normal.
    void OnMouseMove(CPoint point);
};
