// The message box window: its keys and clicks (Enter, Escape, Space, the buttons' letters, a
// click), and the modal loop that runs while it is up.
#include "toolkit/window/message_box.h"

#include <cctype>
#include <map>
#include <string>

#include "toolkit/gdi/font.h"
#include "toolkit/platform/narrator.h"
#include "toolkit/system/diag.h"
#include "toolkit/window/end_signals.h"
#include "toolkit/window/message_box_layout.h"
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_dcs.h"
#include "toolkit/window/window_state.h"
#include "toolkit/window/window_driving.h"

namespace toolkit::window {

namespace {

constexpr const char* kBoxClass = "ToolkitMessageBox";
// The system's UI font: fontconfig's default sans-serif face, 10 points at 96 dpi.
constexpr int kUiFontHeight = -13;
constexpr const char* kUiFontFace = "sans-serif";

struct Box {
    std::string text;
    toolkit::system::MessageBoxButtons buttons;
    MessageBoxLayout layout;
    CFont font;
    int focus = 0;
    int pressed = -1; // the button held down by the mouse or Space
    bool spaceDown = false;
    int answer = 0; // set when answered: the loop then ends
};

// The boxes up now (one inside another when a box's loop shows another); UI thread only.
std::map<HWND, Box*>& Boxes()
{
    static std::map<HWND, Box*> boxes;
    return boxes;
}

Box* BoxOf(HWND hwnd)
{
    const auto it = Boxes().find(hwnd);
    return it == Boxes().end() ? nullptr : it->second;
}

bool IsRepeat(LPARAM flags) { return (flags & (LPARAM{1} << 30)) != 0; }

int ButtonAt(const Box& box, CPoint p)
{
    for (std::size_t i = 0; i < box.layout.buttons.size(); ++i)
        if (box.layout.buttons[i].PtInRect(p))
            return static_cast<int>(i);
    return -1;
}

// The button whose label marks `key` with "&", or -1.
int ButtonForLetter(const Box& box, UINT key)
{
    for (std::size_t i = 0; i < box.buttons.buttons.size(); ++i) {
        const std::string label = box.buttons.buttons[i].label;
        const auto amp = label.find('&');
        if (amp != std::string::npos && amp + 1 < label.size() &&
            static_cast<UINT>(std::toupper(static_cast<unsigned char>(label[amp + 1]))) == key)
            return static_cast<int>(i);
    }
    return -1;
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void MoveFocus(HWND hwnd, Box& box, int step)
{
    const int count = static_cast<int>(box.buttons.buttons.size());
    box.focus = (box.focus + step + count) % count;
    Redraw(hwnd);
}

void OnKeyDown(HWND hwnd, Box& box, UINT key, LPARAM flags)
{
    // A key held since before the box came (the Enter that led to it) answers nothing.
    if (IsRepeat(flags))
        return;
    switch (key) {
    case VK_RETURN: box.answer = box.buttons.buttons[static_cast<std::size_t>(box.focus)].answer; return;
    case VK_ESCAPE: box.answer = box.buttons.escapeAnswer; return;
    case VK_SPACE:
        box.spaceDown = true;
        box.pressed = box.focus;
        Redraw(hwnd);
        return;
    case VK_TAB:
    case VK_RIGHT:
    case VK_DOWN: MoveFocus(hwnd, box, 1); return;
    case VK_LEFT:
    case VK_UP: MoveFocus(hwnd, box, -1); return;
    default:
        if (const int i = ButtonForLetter(box, key); i >= 0)
            box.answer = box.buttons.buttons[static_cast<std::size_t>(i)].answer;
        return;
    }
}

LRESULT BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Box* box = BoxOf(hwnd);
    if (!box)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        CFont* old = dc->SelectObject(&box->font);
        PaintMessageBox(*dc, box->layout, box->text, box->buttons, box->focus, box->pressed);
        dc->SelectObject(old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1; // the paint covers every pixel
    case WM_KEYDOWN: OnKeyDown(hwnd, *box, static_cast<UINT>(wParam), lParam); return 0;
    case WM_KEYUP:
        // Space, as on a button, answers when it is let go.
        if (wParam == VK_SPACE && box->spaceDown) {
            box->spaceDown = false;
            box->answer = box->buttons.buttons[static_cast<std::size_t>(box->focus)].answer;
        }
        return 0;
    case WM_LBUTTONDOWN: {
        const int i = ButtonAt(*box, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (i >= 0) {
            box->focus = i;
            box->pressed = i;
            Redraw(hwnd);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        // A click answers where the button was pressed and let go on the same button.
        const int i = ButtonAt(*box, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (i >= 0 && i == box->pressed)
            box->answer = box->buttons.buttons[static_cast<std::size_t>(i)].answer;
        box->pressed = -1;
        Redraw(hwnd);
        return 0;
    }
    case WM_CLOSE:
        // The desktop's close is Escape; a box that Escape does not answer ends only when the
        // program is asked to end.
        box->answer = box->buttons.escapeAnswer != 0 ? box->buttons.escapeAnswer
                      : EndSignalCame()              ? box->buttons.endAnswer
                                                     : 0;
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

bool IsInput(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return true;
    default: return false;
    }
}

// Gives the box the focus back when another window of the program took it (a click on the window
// below): the platform keeps the owner of a modal box disabled.
void KeepFocus(HWND hwnd)
{
    HWND focus = GetFocus();
    if (!focus || IsWithin(focus, hwnd) || !IsLive(hwnd))
        return;
    SendFocusChange(hwnd);
    TheDisplay().ShowTopLevel(hwnd->native);
}

// Runs the loop until the box is answered. Returns what ended it; messages that must outlive the
// box (a close of another window, the quit) are put back for the loop that owns them.
int RunModalLoop(HWND hwnd, Box& box)
{
    std::vector<MSG> putBack;
    bool quit = false;
    WPARAM quitCode = 0;
    while (box.answer == 0) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            quit = true;
            quitCode = msg.wParam;
            box.answer = box.buttons.endAnswer;
            break;
        }
        if (IsInput(msg.message) && TopLevelOf(msg.hwnd) != hwnd)
            continue; // the windows below the box take no input while it is up
        if (msg.message == WM_CLOSE && msg.hwnd != hwnd && IsLive(msg.hwnd)) {
            // Closing a window below the box would pull it from under the code that asked the
            // question: the box ends first, and the close is handled when that code has returned.
            putBack.push_back(msg);
            box.answer = box.buttons.endAnswer;
            break;
        }
        DispatchMessage(&msg);
        KeepFocus(hwnd);
    }
    for (const MSG& m : putBack)
        PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
    if (quit)
        PostQuitMessage(static_cast<int>(quitCode));
    return box.answer;
}

// What the box says aloud when it appears (when speech is on): its text, then its buttons' names.
void SayBox(const Box& box)
{
    toolkit::platform::Say(box.text, true);
    for (const auto& button : box.buttons.buttons) {
        std::string label;
        for (const char* c = button.label; *c; ++c)
            if (*c != '&')
                label += *c;
        toolkit::platform::Say(label, false);
    }
}

bool RegisterBoxClass()
{
    static const bool registered = RegisterWindowClass(kBoxClass, BoxProc) != FALSE;
    return registered;
}

} // namespace

int ShowMessageBox(const char* title, const char* text, UINT type)
{
    const auto buttons = toolkit::system::ButtonsFor(type);
    if (!buttons || !EnsureDisplay() || !TheDisplay().CanBeSeen() || !RegisterBoxClass())
        return 0;
    Box box;
    box.text = text ? text : "";
    box.buttons = *buttons;
    box.focus = buttons->defaultIndex;
    if (!box.font.CreateFont(kUiFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kUiFontFace))
        return 0;
    const CSize screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    {
        CDC measure;
        measure.CreateCompatibleDC(nullptr);
        CFont* old = measure.SelectObject(&box.font);
        box.layout = LayOutMessageBox(measure, box.text, box.buttons, screen);
        measure.SelectObject(old);
    }
    const int x = (screen.cx - box.layout.size.cx) / 2;
    const int y = (screen.cy - box.layout.size.cy) / 2;

    HWND owner = GetActiveWindow(); // it gets the focus back when the box has gone
    HWND hwnd = CreateWindowEx(0, kBoxClass, title, WS_POPUP | WS_CAPTION, x, y, box.layout.size.cx, box.layout.size.cy,
                               nullptr, nullptr, nullptr, nullptr);
    if (!hwnd)
        return 0;
    // Where windows can't be placed (Wayland), the desktop centres a box over the window it belongs to.
    if (owner && IsLive(owner))
        TheDisplay().SetOwner(hwnd->native, TopLevelOf(owner)->native);
    Boxes()[hwnd] = &box;
    ShowWindow(hwnd, SW_SHOW);
    SayBox(box);
    const int answer = RunModalLoop(hwnd, box);
    Boxes().erase(hwnd);
    DestroyWindow(hwnd);
    if (owner && IsLive(owner) && IsShown(owner)) {
        Activate(TopLevelOf(owner));
        TheDisplay().ShowTopLevel(TopLevelOf(owner)->native);
    }
    return answer;
}

bool PaintMessageBoxPicture(const char* text, UINT type, CSize screen, toolkit::gdi::Surface& picture)
{
    const auto buttons = toolkit::system::ButtonsFor(type);
    if (!buttons)
        return false;
    CFont font;
    if (!font.CreateFont(kUiFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kUiFontFace))
        return false;
    const std::string boxText = text ? text : "";
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(&font);
    const MessageBoxLayout layout = LayOutMessageBox(dc, boxText, *buttons, screen);
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(&dc, layout.size.cx, layout.size.cy)) {
        dc.SelectObject(old);
        return false;
    }
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    PaintMessageBox(dc, layout, boxText, *buttons, buttons->defaultIndex, -1);
    dc.SelectObject(oldBitmap);
    dc.SelectObject(old);
    picture = *bitmap.GetSurface();
    return true;
}

void InstallMessageBox() { toolkit::diag::SetMessageBoxPresenter(&ShowMessageBox); }

std::optional<std::string> MessageBoxTextOn(toolkit::platform::NativeWindow window)
{
    for (const auto& [hwnd, box] : Boxes())
        if (hwnd->native == window)
            return box->text;
    return std::nullopt;
}

} // namespace toolkit::window
