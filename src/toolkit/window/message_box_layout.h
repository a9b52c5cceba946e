// How the toolkit's message box looks: its size for a text and a set of buttons, where the text
// and each button go, and the painting of it all in the system's UI font.
#pragma once

#include <string>
#include <vector>

#include "toolkit/base/geometry.h"
#include "toolkit/gdi/cdc.h"
#include "toolkit/system/message_box_buttons.h"

namespace toolkit::window {

// The box's look: a white text area above a light grey strip with the buttons on its right.
namespace box_look {
constexpr COLORREF kTextArea = RGB(255, 255, 255);
constexpr COLORREF kStrip = RGB(240, 240, 240);
constexpr COLORREF kFrame = RGB(130, 135, 144);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kButtonFace = RGB(225, 225, 225);
constexpr COLORREF kButtonEdge = RGB(173, 173, 173);
constexpr COLORREF kButtonPressed = RGB(204, 228, 247);
constexpr COLORREF kFocusEdge = RGB(0, 120, 215);
} // namespace box_look

struct MessageBoxLayout {
    CSize size;                 // the whole box
    CRect text;                 // where the text is drawn (word-wrapped to its width)
    std::vector<CRect> buttons; // one per button, left to right
};

// The text as the box shows it: the line breaks it ends with add no empty lines at the bottom.
std::string BoxText(const std::string& text);

// The box for `text` (its font selected into `dc`) and `buttons` on a screen of `screen`: the text
// wraps at a comfortable width, never wider than the screen allows, and the box never passes the
// screen.
MessageBoxLayout LayOutMessageBox(CDC& dc, const std::string& text, const toolkit::system::MessageBoxButtons& buttons,
                                  CSize screen);

// Paints the whole box into `dc` (its font selected): `focus` is the button with the focus edge,
// `pressed` the one shown held down (-1: none).
void PaintMessageBox(CDC& dc, const MessageBoxLayout& layout, const std::string& text,
                     const toolkit::system::MessageBoxButtons& buttons, int focus, int pressed);

} // namespace toolkit::window
