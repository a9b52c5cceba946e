// The message box's geometry and painting: margins and button sizes in pixels of the UI font's
// size, the text drawn with DrawText (word-wrapped, line breaks kept, "&" as it is).
#include "toolkit/window/message_box_layout.h"

#include <algorithm>

namespace toolkit::window {

namespace {

constexpr int kMargin = 20;        // around the text
constexpr int kWrapWidth = 420;    // the text's widest line before it wraps
constexpr int kMinTextWidth = 160; // a short text still gets a box that reads as a dialog
constexpr int kButtonHeight = 26;
constexpr int kButtonMinWidth = 80;
constexpr int kButtonPadding = 24; // label to button edge, both sides together
constexpr int kButtonGap = 8;
constexpr int kStripPadding = 12; // around the buttons in the strip

constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

int ButtonWidth(CDC& dc, const char* label)
{
    CRect r(0, 0, 1000, kButtonHeight);
    dc.DrawText(label, -1, &r, DT_SINGLELINE | DT_CALCRECT);
    return std::max(kButtonMinWidth, r.Width() + kButtonPadding);
}

void Frame(CDC& dc, const CRect& r, COLORREF color, int thickness)
{
    dc.FillSolidRect(r.left, r.top, r.Width(), thickness, color);
    dc.FillSolidRect(r.left, r.bottom - thickness, r.Width(), thickness, color);
    dc.FillSolidRect(r.left, r.top, thickness, r.Height(), color);
    dc.FillSolidRect(r.right - thickness, r.top, thickness, r.Height(), color);
}

} // namespace

std::string BoxText(const std::string& text)
{
    std::string shown = text;
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
        shown.pop_back();
    return shown;
}

MessageBoxLayout LayOutMessageBox(CDC& dc, const std::string& text, const toolkit::system::MessageBoxButtons& buttons,
                                  CSize screen)
{
    MessageBoxLayout layout;
    std::vector<int> widths;
    int buttonsWidth = 0;
    for (const auto& b : buttons.buttons) {
        widths.push_back(ButtonWidth(dc, b.label));
        buttonsWidth += widths.back() + (widths.size() > 1 ? kButtonGap : 0);
    }

    // The widest the text may be: the wrap width, or less on a narrow screen.
    const int wrap = std::max(1, std::min(kWrapWidth, screen.cx - 2 * kMargin));
    const std::string shown = BoxText(text);
    CRect measured(0, 0, wrap, 0);
    dc.DrawText(shown.c_str(), static_cast<int>(shown.size()), &measured, kTextFormat | DT_CALCRECT);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const int textWidth = std::clamp<int>(std::max<int>(measured.Width(), kMinTextWidth), 1, wrap);
    const int textHeight = std::max<int>(measured.Height(), metrics.tmHeight);

    const int stripHeight = kButtonHeight + 2 * kStripPadding;
    int width = std::max(textWidth + 2 * kMargin, buttonsWidth + 2 * kStripPadding);
    int height = textHeight + 2 * kMargin + stripHeight;
    if (screen.cx > 0)
        width = std::min(width, screen.cx);
    if (screen.cy > 0)
        height = std::min(height, screen.cy);
    layout.size = CSize(width, height);
    layout.text = CRect(kMargin, kMargin, kMargin + textWidth, std::max(kMargin, height - stripHeight - kMargin));

    // The buttons right-aligned in the strip, in the set's order.
    int right = width - kStripPadding;
    const int top = height - kStripPadding - kButtonHeight;
    layout.buttons.resize(widths.size());
    for (std::size_t i = widths.size(); i-- > 0;) {
        layout.buttons[i] = CRect(right - widths[i], top, right, top + kButtonHeight);
        right -= widths[i] + kButtonGap;
    }
    return layout;
}

void PaintMessageBox(CDC& dc, const MessageBoxLayout& layout, const std::string& text,
                     const toolkit::system::MessageBoxButtons& buttons, int focus, int pressed)
{
    const CRect all(CPoint(0, 0), layout.size);
    const int stripTop = layout.buttons.empty() ? all.bottom : layout.buttons.front().top - kStripPadding;
    dc.FillSolidRect(all.left, all.top, all.Width(), stripTop, box_look::kTextArea);
    dc.FillSolidRect(all.left, stripTop, all.Width(), all.bottom - stripTop, box_look::kStrip);
    Frame(dc, all, box_look::kFrame, 1); // the edge that sets the box off where no desktop frames it

    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(box_look::kText);
    const std::string shown = BoxText(text);
    CRect textRect = layout.text;
    dc.DrawText(shown.c_str(), static_cast<int>(shown.size()), &textRect, kTextFormat);

    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const CRect& r = layout.buttons[i];
        const bool down = static_cast<int>(i) == pressed;
        dc.FillSolidRect(&r, down ? box_look::kButtonPressed : box_look::kButtonFace);
        if (static_cast<int>(i) == focus)
            Frame(dc, r, box_look::kFocusEdge, 2);
        else
            Frame(dc, r, box_look::kButtonEdge, 1);
        CRect label = r;
        if (down)
            label.OffsetRect(1, 1);
        dc.DrawText(buttons.buttons[i].label, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

} // namespace toolkit::window
