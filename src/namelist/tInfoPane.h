// tInfoPane: the description box below the name list: a background picture with the selected
// entry's Info text over it, black 17-point Arial, each line centred, broken between words.
#pragma once

#include "image/tDib.h"
#include "toolkit/base/base.h"

class CDC;
class tDibPal;

class tInfoPane {
public:
    tInfoPane();
    virtual ~tInfoPane();
    tInfoPane(const tInfoPane&) = delete;
    tInfoPane& operator=(const tInfoPane&) = delete;

    // Stores the rectangle and the palette and loads the picture, drawn stretched to the rectangle.
    void Setup(CRect* rect, const char* bitmapFile, tDibPal* palette);
    // The DC the drawing of the same call uses; set right before every drawing.
    void SetDC(CDC* dc);
    // SetText and Redraw on the DC given, for this one call: the pane keeps no DC after it.
    void SetText(CDC* dc, const char* text, BOOL redraw);
    void Redraw(CDC* dc);
    // Replaces the text when it differs other than in the case of letters A to Z, and then redraws
    // when asked to.
    void SetText(const char* text, BOOL redraw);
    // Background, then text.
    void Redraw();
    // Palette, then picture.
    void DrawBackground();

    const CString& GetText() const { return m_Text; }

private:
    tDib m_Background;
    CDC* m_pDC = nullptr;
    CRect m_Rect;
    CString m_Text;
    tDibPal* m_pPalette = nullptr;
};
