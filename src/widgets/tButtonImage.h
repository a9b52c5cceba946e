// tButtonImage: the look of a button drawn from a strip of three equal frames side by side:
// normal (also disabled), hover, pressed.
#pragma once

#include "image/tDib.h"
#include "widgets/tHotArea.h"

class CDC;

class tButtonImage : public virtual tHotArea {
public:
    tButtonImage();
    ~tButtonImage() override;

    // Loads the strip; the area becomes one frame at (0, 0). A failed load keeps the picture it had.
    void Load(const char* fileName);
    // Moves the area to the point, keeping its size; frames are drawn at this point.
    void SetPosition(const CPoint& point);
    // The surface the next drawing goes to; borrowed, valid only during the owner's call.
    void SetDC(CDC* dc);

    void DrawNormal() override;
    void DrawPressed() override;
    void DrawDisabled() override;
    void DrawHover() override;

protected:
    CDC* m_pDC;
    CPoint m_Position;
    tDib m_Image;

private:
    // Draws the frame whose left column is `left`.
    void DrawFrame(int left);
};
