// The order of the messages windows receive from this toolkit: creating, showing, focus, painting,
// destroying, and the loop's order of posted messages, input, paints and timers. The tables pin the
// order the toolkit sends today, which the program's windows are written against; it was modelled
// on the platform the program came from but never checked against it, so a row here is this
// toolkit's rule, not evidence of what that platform does.
// Each window logs every message on the way into its procedure ("name WM_X"); "pump" marks where
// the test ran the loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/system/clock.h"
#include "toolkit/window/afxwin.h"
#include "toolkit/window/window_driving.h"

namespace {

using Log = std::vector<std::string>;

// Set only while a row's act runs, so messages from its setUp, from the empty pump after it and
// from the windows' destruction at the end of the row are never logged.
Log* g_Log = nullptr;

// Drops the entry when no log is set, which keeps the windows quiet outside a row's act.
void Record(const std::string& entry)
{
    if (g_Log)
        g_Log->push_back(entry);
}

// Describe prints this as "WM_USER+1", and WM_FIRST_PRIVATE + 1 as "WM_USER+2", so the expected
// logs count from one.
constexpr UINT WM_FIRST_PRIVATE = WM_USER + 1;

// The checks run in order: WM_KEYDOWN first, with its key as a character ('A' gives "WM_KEYDOWN
// A"), then anything at or above WM_USER as its offset, then WM_TIMER with its id, then the table.
// Any message not matched appears as "message N", so an unexpected one still shows up in a failing
// row.
std::string Describe(UINT message, WPARAM wParam)
{
    struct Name {
        UINT message;
        const char* name;
    };
    static const Name names[] = {
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_PAINT, "WM_PAINT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_QUERYNEWPALETTE, "WM_QUERYNEWPALETTE"},
        {WM_PALETTECHANGED, "WM_PALETTECHANGED"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
    };
    if (message == WM_KEYDOWN)
        return "WM_KEYDOWN " + std::string(1, static_cast<char>(wParam));
    // Tested before the table, so no message from WM_USER up is ever looked up by name.
    if (message >= WM_USER)
        return "WM_USER+" + std::to_string(message - WM_USER);
    if (message == WM_TIMER)
        return "WM_TIMER " + std::to_string(wParam);
    for (const Name& n : names)
        if (n.message == message)
            return n.name;
    return "message " + std::to_string(message);
}

// A window that logs every message it receives before its usual handling.
class LoggingWnd : public CWnd {
public:
    explicit LoggingWnd(std::string name)
        : m_Name(std::move(name))
    {}

    // Called for each message after it is logged; a row uses it to act inside a handler.
    std::function<void(UINT, WPARAM)> onMessage;
    // When set, WM_CREATE is logged and then answered with -1 without reaching CWnd::WindowProc,
    // which makes the creation fail.
    bool failCreate = false;

    // Logs first, then lets the row act, then handles the message. Anything a handler posts or
    // sends is therefore logged after the message that caused it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        Record(m_Name + " " + Describe(message, wParam));
        if (onMessage)
            onMessage(message, wParam);
        if (message == WM_CREATE && failCreate)
            return -1;
        return CWnd::WindowProc(message, wParam, lParam);
    }

    // A 60 by 40 popup at the screen's origin with no parent; it stays hidden unless the style
    // includes WS_VISIBLE.
    BOOL CreateTop(DWORD style = WS_POPUP)
    {
        return CreateEx(0, nullptr, m_Name.c_str(), style, 0, 0, 60, 40, nullptr, nullptr);
    }
    // A 20 by 20 child at (5,5) in its parent. It is visible by default, so it is painted on the
    // next pump; pass WS_CHILD alone for a hidden one.
    BOOL CreateChild(CWnd& parent, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        return CreateEx(0, nullptr, "", style, 5, 5, 20, 20, parent.m_hWnd, nullptr);
    }

private:
    std::string m_Name;
};

// "pump" is logged before the loop runs, so a row shows which messages came at once from its calls
// and which came from the loop.
void Pump()
{
    Record("pump");
    toolkit::window::PumpPendingMessages();
}

// Queues the key as input, delivered only on the next pump; the rows expect one WM_KEYDOWN for
// each call.
void PushKey(HWND hwnd, UINT key) { toolkit::window::PushKey(hwnd, key, true); }

// Queues a left button press at the given point, delivered only on the next pump.
void PushLeftButtonDown(HWND hwnd, int x, int y)
{
    toolkit::window::PushMouse(hwnd, toolkit::platform::EventKind::ButtonDown, CPoint(x, y));
}

// The windows a row may use: the top-level windows "top" and "other", "child" of top and
// "grandchild" of child. Destroyed in the reverse order, quietly.
struct Windows {
    // Members are destroyed in reverse order: other, grandchild, child, top. RunCases does this
    // after g_Log is cleared, so none of it is logged.
    LoggingWnd top{"top"};
    LoggingWnd child{"child"};
    LoggingWnd grandchild{"grandchild"};
    LoggingWnd other{"other"};
};

struct OrderCase {
    const char* name;
    std::function<void(Windows&)> setUp; // not logged; the loop is run empty after it
    std::function<void(Windows&)> act;
    // The exact sequence, "pump" markers included; any extra or missing message fails the row.
    Log expected;
};

// Each row gets fresh windows. Its setUp runs unlogged, and then one empty pump consumes whatever
// setUp left pending, such as the first paint. Only act is logged.
void RunCases(const std::vector<OrderCase>& cases)
{
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        {
            auto windows = std::make_unique<Windows>();
            if (c.setUp)
                c.setUp(*windows);
            // Without this pump, paints and posted messages left by setUp would appear in the
            // row's log.
            toolkit::window::PumpPendingMessages();
            g_Log = &log;
            c.act(*windows);
            // Cleared before the inner scope ends, so the windows are destroyed quietly and only
            // act's messages are compared.
            g_Log = nullptr;
        }
        EXPECT_EQ(log, c.expected);
    }
}

// Showing activates and focuses top. As a setUp, this leaves those messages and the first paint
// out of the log.
void ShowTop(Windows& w)
{
    ASSERT_TRUE(w.top.CreateTop());
    w.top.ShowWindow(SW_SHOW);
}

TEST(WindowMessageOrder, CreatingAndShowing)
{
    RunCases({
        {"creating a hidden top-level window",
         nullptr,
         [](Windows& w) { EXPECT_TRUE(w.top.CreateTop()); },
         {"top WM_NCCREATE", "top WM_CREATE"}},
        {"creating a visible top-level window activates it once created",
         nullptr,
         [](Windows& w) { EXPECT_TRUE(w.top.CreateTop(WS_POPUP | WS_VISIBLE)); },
         {"top WM_NCCREATE", "top WM_CREATE", "top WM_QUERYNEWPALETTE", "top WM_SETFOCUS"}},
        {"showing a top-level window activates it, then the next pump paints it whole",
         [](Windows& w) { ASSERT_TRUE(w.top.CreateTop()); },
         [](Windows& w) {
             // Activation and focus come inside ShowWindow; the paint waits for the pump.
             w.top.ShowWindow(SW_SHOW);
             Pump();
         },
         {"top WM_QUERYNEWPALETTE", "top WM_SETFOCUS", "pump", "top WM_PAINT", "top WM_ERASEBKGND"}},
        {"showing a shown window again sends nothing",
         ShowTop,
         [](Windows& w) {
             w.top.ShowWindow(SW_SHOW);
             Pump();
         },
         {"pump"}},
        {"showing a second top-level window moves the activation and the focus",
         [](Windows& w) {
             ShowTop(w);
             ASSERT_TRUE(w.other.CreateTop());
         },
         [](Windows& w) { w.other.ShowWindow(SW_SHOW); },
         {"other WM_QUERYNEWPALETTE", "top WM_KILLFOCUS", "other WM_SETFOCUS"}},
        {"a visible child is created, then painted, erase inside the paint",
         ShowTop,
         [](Windows& w) {
             // A visible child gets no activation or focus on creation, only its paint on the
             // pump.
             EXPECT_TRUE(w.child.CreateChild(w.top));
             Pump();
         },
         {"child WM_NCCREATE", "child WM_CREATE", "pump", "child WM_PAINT", "child WM_ERASEBKGND"}},
        {"a hidden child shown later is painted on the next pump",
         [](Windows& w) {
             ShowTop(w);
             ASSERT_TRUE(w.child.CreateChild(w.top, WS_CHILD));
         },
         [](Windows& w) {
             w.child.ShowWindow(SW_SHOW);
             Pump();
         },
         {"pump", "child WM_PAINT", "child WM_ERASEBKGND"}},
        {"hiding a child has its parent repaint the place it left",
         [](Windows& w) {
             ShowTop(w);
             ASSERT_TRUE(w.child.CreateChild(w.top));
         },
         [](Windows& w) {
             // The child itself receives nothing; the area it uncovered is repainted in top.
             w.child.ShowWindow(SW_HIDE);
             Pump();
         },
         {"pump", "top WM_PAINT", "top WM_ERASEBKGND"}},
        {"a failed WM_CREATE destroys the window at once",
         [](Windows& w) { w.top.failCreate = true; },
         [](Windows& w) { EXPECT_FALSE(w.top.CreateTop(WS_POPUP | WS_VISIBLE)); },
         {"top WM_NCCREATE", "top WM_CREATE", "top WM_DESTROY", "top WM_NCDESTROY"}},
    });
}

TEST(WindowMessageOrder, FocusAndDestroying)
{
    RunCases({
        {"moving the focus: the old window loses it before the new one has it",
         [](Windows& w) {
             ShowTop(w);
             ASSERT_TRUE(w.child.CreateChild(w.top));
         },
         [](Windows& w) {
             // Top holds the focus from ShowTop, so top loses it first. After that the focus goes
             // back from child to top.
             w.child.SetFocus();
             w.top.SetFocus();
         },
         {"top WM_KILLFOCUS", "child WM_SETFOCUS", "child WM_KILLFOCUS", "top WM_SETFOCUS"}},
        {"destroying a window with the focus: it loses the focus first",
         ShowTop,
         [](Windows& w) { EXPECT_TRUE(w.top.DestroyWindow()); },
         {"top WM_KILLFOCUS", "top WM_DESTROY", "top WM_NCDESTROY"}},
        {"destroying a window without the focus",
         [](Windows& w) {
             ShowTop(w);
             ASSERT_TRUE(w.other.CreateTop());
         },
         [](Windows& w) { EXPECT_TRUE(w.other.DestroyWindow()); },
         {"other WM_DESTROY", "other WM_NCDESTROY"}},
        {"destroying a parent: its WM_DESTROY first, the children's after, its WM_NCDESTROY last",
         [](Windows& w) {
             ShowTop(w);
             ASSERT_TRUE(w.child.CreateChild(w.top));
             ASSERT_TRUE(w.grandchild.CreateChild(w.child));
             // Giving the focus to the deepest window shows that destroying top takes the focus
             // from the grandchild before any WM_DESTROY.
             w.grandchild.SetFocus();
         },
         [](Windows& w) { EXPECT_TRUE(w.top.DestroyWindow()); },
         {"grandchild WM_KILLFOCUS", "top WM_DESTROY", "child WM_DESTROY", "grandchild WM_DESTROY",
          "grandchild WM_NCDESTROY", "child WM_NCDESTROY", "top WM_NCDESTROY"}},
        {"destroying a child sends nothing to its parent until the parent repaints",
         [](Windows& w) {
             ShowTop(w);
             ASSERT_TRUE(w.child.CreateChild(w.top));
         },
         [](Windows& w) {
             // The parent receives nothing during the destruction, only the repaint of the
             // uncovered area on the pump.
             EXPECT_TRUE(w.child.DestroyWindow());
             Pump();
         },
         {"child WM_DESTROY", "child WM_NCDESTROY", "pump", "top WM_PAINT", "top WM_ERASEBKGND"}},
        {"WM_CLOSE's default destroys the window",
         ShowTop,
         [](Windows& w) { w.top.SendMessage(WM_CLOSE); },
         {"top WM_CLOSE", "top WM_KILLFOCUS", "top WM_DESTROY", "top WM_NCDESTROY"}},
        {"a message posted to a window destroyed before the pump is dropped",
         ShowTop,
         [](Windows& w) {
             // Posted while top still exists, then destroyed before the loop runs; the pump
             // delivers nothing.
             w.top.PostMessage(WM_FIRST_PRIVATE);
             w.top.DestroyWindow();
             Pump();
         },
         {"top WM_KILLFOCUS", "top WM_DESTROY", "top WM_NCDESTROY", "pump"}},
    });
}

TEST(WindowMessageOrder, TheLoopTakesPostedThenInputThenPaintsThenTimers)
{
    // Timers long enough that one falls due only once during a pump.
    static constexpr UINT kPeriod = 100;
    RunCases({
        {"sent at once, posted on the pump",
         ShowTop,
         [](Windows& w) {
             w.top.PostMessage(WM_FIRST_PRIVATE);
             w.top.SendMessage(WM_FIRST_PRIVATE + 1);
             Pump();
         },
         {"top WM_USER+2", "pump", "top WM_USER+1"}},
        {"posted, input, paint, timer, whatever order they came in",
         ShowTop,
         [](Windows& w) {
             // With TestClock the timer falls due only when Advance moves the clock. Advancing
             // exactly one period makes it due once.
             toolkit::system::TestClock clock;
             w.top.SetTimer(7, kPeriod, nullptr);
             clock.Advance(std::chrono::milliseconds(kPeriod));
             // FALSE asks for no erase, so only WM_PAINT is expected, not WM_ERASEBKGND.
             w.top.Invalidate(FALSE);
             PushKey(w.top.m_hWnd, 'A');
             PushKey(w.top.m_hWnd, 'B');
             w.top.PostMessage(WM_FIRST_PRIVATE);
             w.top.PostMessage(WM_FIRST_PRIVATE + 1);
             Pump();
             w.top.KillTimer(7);
         },
         {"pump", "top WM_USER+1", "top WM_USER+2", "top WM_KEYDOWN A", "top WM_KEYDOWN B", "top WM_PAINT",
          "top WM_TIMER 7"}},
        {"a message posted by an input handler comes before the next input",
         ShowTop,
         [](Windows& w) {
             // Posting from inside the 'A' handler checks that the loop takes the new posted
             // message before the queued 'B'.
             w.top.onMessage = [&w](UINT message, WPARAM key) {
                 if (message == WM_KEYDOWN && key == 'A')
                     w.top.PostMessage(WM_FIRST_PRIVATE + 2);
             };
             w.top.Invalidate(FALSE);
             PushKey(w.top.m_hWnd, 'A');
             PushKey(w.top.m_hWnd, 'B');
             Pump();
         },
         {"pump", "top WM_KEYDOWN A", "top WM_USER+3", "top WM_KEYDOWN B", "top WM_PAINT"}},
        {"a paint asked for while posted messages wait comes after all of them",
         ShowTop,
         [](Windows& w) {
             // The paint is requested with an erase while WM_USER+2 is still queued, yet WM_PAINT
             // and WM_ERASEBKGND come only after it.
             w.top.onMessage = [&w](UINT message, WPARAM) {
                 if (message == WM_FIRST_PRIVATE)
                     w.top.Invalidate(TRUE);
             };
             w.top.PostMessage(WM_FIRST_PRIVATE);
             w.top.PostMessage(WM_FIRST_PRIVATE + 1);
             Pump();
         },
         {"pump", "top WM_USER+1", "top WM_USER+2", "top WM_PAINT", "top WM_ERASEBKGND"}},
        {"a click on an inactive window activates it before the click arrives",
         [](Windows& w) {
             // Top is shown last, so it is the active window and other is inactive when the click
             // arrives.
             ASSERT_TRUE(w.other.CreateTop());
             w.other.ShowWindow(SW_SHOW);
             ShowTop(w);
         },
         [](Windows& w) {
             PushLeftButtonDown(w.other.m_hWnd, 3, 4);
             Pump();
         },
         {"pump", "other WM_QUERYNEWPALETTE", "top WM_KILLFOCUS", "other WM_SETFOCUS", "other WM_LBUTTONDOWN"}},
    });
}

} // namespace
