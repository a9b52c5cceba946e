// tImageButton: the push behaviour and the three-frame look over one shared area.
#pragma once

#include "widgets/tButtonImage.h"
#include "widgets/tPushButton.h"

class tImageButton : public tPushButton, public tButtonImage {
public:
    tImageButton() = default;
    ~tImageButton() override = default;

    // The mouse and drawing calls with the surface they may draw on. The button's design keeps a
    // borrowed surface (SetDC) that its drawing uses when its state changes; these hand it the
    // surface for this one call and take it back afterwards, so that it never holds a surface
    // that its owner has already released.
    void OnLButtonDown(CDC* dc, CPoint point);
    BOOL OnLButtonUp(CDC* dc, CPoint point);
    void OnMouseMove(CDC* dc, CPoint point);
    void DrawState(CDC* dc);

    using tHotArea::DrawState;
    using tPushButton::OnLButtonDown;
    using tPushButton::OnLButtonUp;
    using tPushButton::OnMouseMove;
};
