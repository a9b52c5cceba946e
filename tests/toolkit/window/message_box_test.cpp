// The toolkit's own message box on the fake display: where it is and what it shows (pixels), the
// keys and clicks that answer it and those that don't, the window below it painted but deaf, and a
// request to end while it is up.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/window/offscreen_display_fixture.h"
#include "toolkit/system/clock.h"
#include "toolkit/system/diag.h"
#include "toolkit/window/afxwin.h"
#include "toolkit/window/message_box.h"

namespace {

using fixtures::TestDisplay;
using toolkit::platform::Event;
using toolkit::platform::EventKind;
using toolkit::platform::MouseButton;
using toolkit::platform::NativeWindow;

class OwnerFrame : public CFrameWnd {
public:
    std::vector<std::string> input;
    int paints = 0;

protected:
    void OnKeyDown(UINT key, UINT, UINT) { input.push_back("key " + std::to_string(key)); }
    void OnLButtonDown(UINT, CPoint) { input.push_back("click"); }
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(0, 0, 0));
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnerFrame, CFrameWnd)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

// What a box showed: its place, title, frame and presented pixels.
struct Seen {
    CRect rect;
    std::string title;
    bool framed = false;
    std::vector<std::uint32_t> pixels;
    NativeWindow owner = 0;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * rect.Width() + x)]; }
    // The bounding box of pixels passing `test` within `area` (box coordinates).
    CRect Where(const std::function<bool(std::uint32_t)>& test, CRect area = CRect()) const
    {
        if (area.IsRectEmpty())
            area = CRect(0, 0, rect.Width(), rect.Height());
        CRect found;
        bool any = false;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (test(At(x, y))) {
                    found = any ? CRect(std::min<int>(found.left, x), std::min<int>(found.top, y),
                                        std::max<int>(found.right, x + 1), std::max<int>(found.bottom, y + 1))
                                : CRect(x, y, x + 1, y + 1);
                    any = true;
                }
        return found;
    }
    // How many separate bands of rows hold a pixel passing `test` within `area`.
    int Bands(const std::function<bool(std::uint32_t)>& test, const CRect& area) const
    {
        int bands = 0;
        bool inBand = false;
        for (int y = area.top; y < area.bottom; ++y) {
            bool inked = false;
            for (int x = area.left; x < area.right && !inked; ++x)
                inked = test(At(x, y));
            bands += inked && !inBand;
            inBand = inked;
        }
        return bands;
    }
};

bool Ink(std::uint32_t p) { return ((p >> 16) & 0xFF) < 160 && ((p >> 8) & 0xFF) < 160 && (p & 0xFF) < 160; }
bool FocusEdge(std::uint32_t p) { return p == 0x0078D7u; }
bool Strip(std::uint32_t p) { return p == 0xF0F0F0u; }
// The strip: the rows whose left end, inside the box's one-pixel edge, has the strip's colour.
CRect StripOf(const Seen& seen) { return seen.Where(Strip, CRect(2, 0, 3, seen.rect.Height())); }
// The white part above the strip, inside the edge.
CRect TextArea(const Seen& seen) { return CRect(1, 1, seen.rect.Width() - 1, StripOf(seen).top); }

class MessageBoxTest : public OnOffscreenDisplay<OwnerFrame, 1024, 768> {
public:
    // Each step runs on the loop, one timer tick after the other, while the box is up: the first
    // after the box was painted.
    using Step = std::function<void()>;

    int Ask(const char* text, UINT type, std::vector<Step> steps)
    {
        s_Steps = std::move(steps);
        s_Next = 0;
        ::SetTimer(nullptr, 0, 10, &MessageBoxTest::Tick);
        const int answer = AfxMessageBox(text, type);
        EXPECT_EQ(s_Next, s_Steps.size()) << "the box ended before every step had run";
        return answer;
    }

    // The box on the display now (the newest window), as it was presented.
    NativeWindow BoxWindow() const { return m_Display.Windows().back(); }
    Seen Look() const
    {
        const TestDisplay::Window* w = m_Display.Find(BoxWindow());
        return w ? Seen{w->rect, w->title, w->framed, w->pixels, w->owner} : Seen{};
    }

    void Key(UINT key, bool down = true, bool repeat = false)
    {
        Event e;
        e.kind = down ? EventKind::KeyDown : EventKind::KeyUp;
        e.window = BoxWindow();
        e.virtualKey = key;
        e.repeat = repeat;
        m_Display.Inject(e);
    }
    void Press(UINT key) { Key(key, true), Key(key, false); }
    void Click(NativeWindow window, CPoint p, bool down = true, bool up = true)
    {
        Event e;
        e.window = window;
        e.x = p.x;
        e.y = p.y;
        e.button = MouseButton::Left;
        if (down) {
            e.kind = EventKind::ButtonDown;
            m_Display.Inject(e);
        }
        if (up) {
            e.kind = EventKind::ButtonUp;
            m_Display.Inject(e);
        }
    }
    // The centre of the button with the focus edge.
    CPoint FocusedButton() const
    {
        const CRect r = Look().Where(FocusEdge);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    static void Tick(HWND, UINT, std::uintptr_t id, DWORD)
    {
        if (s_Next >= s_Steps.size()) {
            ::KillTimer(nullptr, id);
            return;
        }
        s_Steps[s_Next++]();
    }

    toolkit::system::TestClock m_Clock;
    static inline std::vector<Step> s_Steps;
    static inline std::size_t s_Next = 0;
};

TEST_F(MessageBoxTest, ATidyBoxCentredOnTheScreenShowsTheTextAndTheOkButton)
{
    Seen seen;
    const int answer = Ask("Failed to open file WH_Data\\anim.bmp\n", MB_OK, {[&] {
                               seen = Look();
                               Press(VK_RETURN);
                           }});
    EXPECT_EQ(answer, IDOK);
    ASSERT_FALSE(seen.pixels.empty());
    EXPECT_EQ(seen.title, program_invocation_short_name);
    EXPECT_TRUE(seen.framed) << "a dialog the desktop may frame";
    // It belongs to the window it came over: where a program can't place its windows (Wayland),
    // the desktop centres it over that one.
    EXPECT_EQ(seen.owner, m_Display.Windows().front());
    // Centred on the 1024 x 768 screen, smaller than it.
    EXPECT_LT(seen.rect.Width(), 600);
    EXPECT_LT(seen.rect.Height(), 300);
    EXPECT_NEAR(seen.rect.left + seen.rect.Width() / 2, 512, 1);
    EXPECT_NEAR(seen.rect.top + seen.rect.Height() / 2, 384, 1);
    // The text: one line at the top left, below it the strip with the OK button at its right.
    const CRect strip = StripOf(seen);
    ASSERT_FALSE(strip.IsRectEmpty());
    EXPECT_EQ(strip.bottom, seen.rect.Height() - 1);
    EXPECT_GT(strip.Height(), 40);
    const CRect text = seen.Where(Ink, TextArea(seen));
    EXPECT_GE(text.left, 15);
    EXPECT_LE(text.left, 25);
    EXPECT_GE(text.top, 15);
    EXPECT_GT(text.Width(), 150) << "the whole file name is drawn";
    EXPECT_EQ(seen.Bands(Ink, TextArea(seen)), 1) << "the final line break adds no line";
    const CRect button = seen.Where(FocusEdge);
    ASSERT_FALSE(button.IsRectEmpty()) << "the OK button has the focus";
    EXPECT_GE(button.top, strip.top);
    EXPECT_LT(seen.rect.Width() - button.right, 20) << "at the right";
    EXPECT_GE(button.Width(), 75);
    // "OK" drawn inside it, centred.
    CRect inside = button;
    inside.InflateRect(-2, -2);
    const CRect label = seen.Where(Ink, inside);
    ASSERT_FALSE(label.IsRectEmpty());
    EXPECT_NEAR((label.left + label.right) / 2, (button.left + button.right) / 2, 2);
    EXPECT_NEAR((label.top + label.bottom) / 2, (button.top + button.bottom) / 2, 3);
}

TEST_F(MessageBoxTest, LongTextWrapsLineBreaksStayAndAmpersandsShow)
{
    struct Case {
        const char* text;
        int lines;
    };
    const Case cases[] = {
        {"one\ntwo\nthree", 3},
        {"first\r\n\r\nthird", 2}, // an empty line between: two bands of ink
        {"a sentence that is long enough to pass the width at which a box wraps text", 2},
    };
    for (const Case& c : cases) {
        Seen seen;
        Ask(c.text, MB_OK, {[&] {
                seen = Look();
                Press(VK_RETURN);
            }});
        ASSERT_FALSE(seen.pixels.empty()) << c.text;
        EXPECT_EQ(seen.Bands(Ink, TextArea(seen)), c.lines) << c.text;
        EXPECT_LE(seen.rect.Width(), 480) << c.text;
    }
    // "&" is drawn as it is: "&x" is wider than "x" (a mnemonic prefix would hide it).
    int widths[2] = {};
    const char* texts[2] = {"x", "&x"};
    for (int i = 0; i < 2; ++i) {
        Ask(texts[i], MB_OK, {[&] {
                const Seen seen = Look();
                widths[i] = seen.Where(Ink, TextArea(seen)).Width();
                Press(VK_RETURN);
            }});
    }
    EXPECT_GT(widths[1], widths[0] + 4);
}

TEST_F(MessageBoxTest, KeysAndClicksAnswerAsOnThePlatform)
{
    struct Case {
        const char* what;
        UINT type;
        std::function<void(MessageBoxTest&)> input;
        int answer;
    };
    const Case cases[] = {
        {"Enter on OK", MB_OK, [](MessageBoxTest& t) { t.Press(VK_RETURN); }, IDOK},
        {"Escape on OK", MB_OK, [](MessageBoxTest& t) { t.Press(VK_ESCAPE); }, IDOK},
        {"Space on OK", MB_OK, [](MessageBoxTest& t) { t.Press(VK_SPACE); }, IDOK},
        {"a click on OK", MB_OK, [](MessageBoxTest& t) { t.Click(t.BoxWindow(), t.FocusedButton()); }, IDOK},
        {"Escape with Cancel", MB_OKCANCEL, [](MessageBoxTest& t) { t.Press(VK_ESCAPE); }, IDCANCEL},
        {"Enter with Cancel", MB_OKCANCEL, [](MessageBoxTest& t) { t.Press(VK_RETURN); }, IDOK},
        {"Enter on the second default", MB_OKCANCEL | MB_DEFBUTTON2, [](MessageBoxTest& t) { t.Press(VK_RETURN); },
         IDCANCEL},
        {"Tab, then Space", MB_OKCANCEL,
         [](MessageBoxTest& t) {
             t.Press(VK_TAB);
             t.Press(VK_SPACE);
         },
         IDCANCEL},
        {"the letter N", MB_YESNO, [](MessageBoxTest& t) { t.Press('N'); }, IDNO},
        // What answers nothing: Escape without Cancel, a held key's repeat, a click beside the
        // button, a press that is let go elsewhere, a letter no button has. Enter or Escape ends it.
        {"Escape on Yes/No, then Enter", MB_YESNO,
         [](MessageBoxTest& t) {
             t.Press(VK_ESCAPE);
             t.Press(VK_RETURN);
         },
         IDYES},
        {"a held Enter's repeat, then Escape", MB_OKCANCEL,
         [](MessageBoxTest& t) {
             t.Key(VK_RETURN, true, true);
             t.Press(VK_ESCAPE);
         },
         IDCANCEL},
        {"a click beside the button, a press let go elsewhere, a letter, then Escape", MB_OKCANCEL,
         [](MessageBoxTest& t) {
             t.Click(t.BoxWindow(), CPoint(5, 5));
             t.Click(t.BoxWindow(), t.FocusedButton(), true, false);
             t.Click(t.BoxWindow(), CPoint(5, 5), false, true);
             t.Press('Q');
             t.Press(VK_ESCAPE);
         },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        const int answer = Ask("Question?", c.type, {[&] { c.input(*this); }});
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(m_Display.Windows().size(), 1u) << c.what << ": the box has gone";
    }
    // A style the platform does not know shows nothing.
    EXPECT_EQ(AfxMessageBox("Unknown", 0x0000000F), 0);
}

TEST_F(MessageBoxTest, TheWindowBelowIsPaintedButTakesNoInput)
{
    const int paintsBefore = m_Frame->paints;
    const NativeWindow frameWindow = toolkit::window::NativeWindowOf(m_Frame->m_hWnd);
    bool focusBack = false;
    const int answer = Ask("Wait", MB_OK,
                           {[&] {
                                m_Frame->Invalidate();
                                Click(frameWindow, CPoint(10, 10));
                                Key('X');
                            },
                            [&] {
                                focusBack = ::GetFocus() != m_Frame->m_hWnd;
                                Press(VK_RETURN);
                            }});
    EXPECT_EQ(answer, IDOK);
    EXPECT_GT(m_Frame->paints, paintsBefore) << "painted while the box was up";
    EXPECT_TRUE(m_Frame->input.empty()) << m_Frame->input.front();
    EXPECT_TRUE(focusBack) << "a click below gives the box its focus back";
    EXPECT_EQ(::GetFocus(), m_Frame->m_hWnd) << "the window below has the focus again";
    // Input reaches it again.
    toolkit::window::PushKey(m_Frame->m_hWnd, 'Y', true);
    toolkit::window::PumpPendingMessages();
    EXPECT_EQ(m_Frame->input, std::vector<std::string>{"key 89"});
}

TEST_F(MessageBoxTest, ARequestToEndAnswersTheBoxAndClosesTheWindowBelowAfterwards)
{
    struct Case {
        UINT type;
        int answer;
    };
    for (const Case c : {Case{MB_OK, IDOK}, Case{MB_YESNO, IDNO}, Case{MB_OKCANCEL, IDCANCEL}}) {
        // The frame deletes itself when the close destroys its window: from then on only its handle
        // is asked, never the object.
        if (!::IsWindow(m_FrameWindow)) {
            m_Frame = new OwnerFrame;
            ASSERT_TRUE(m_Frame->CreateEx(0, nullptr, "Fake", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr));
            m_Frame->ShowWindow(SW_SHOW);
            m_FrameWindow = m_Frame->m_hWnd;
        }
        const int answer = Ask("Busy", c.type, {[] { toolkit::window::PushQuit(); }});
        EXPECT_EQ(answer, c.answer);
        // The code that asked returns before the window it runs in is closed.
        EXPECT_TRUE(::IsWindow(m_FrameWindow));
        toolkit::window::PumpPendingMessages();
        EXPECT_FALSE(::IsWindow(m_FrameWindow)) << "the close comes after the box";
    }
}

TEST_F(MessageBoxTest, ABoxCentresOnThePrimaryScreenWhereverItIs)
{
    // The primary screen to the right of, and lower than, another monitor.
    m_Display.PlaceScreen(CPoint(1280, 200));
    Seen seen;
    Ask("Here", MB_OK, {[&] {
            seen = Look();
            Press(VK_RETURN);
        }});
    EXPECT_NEAR(seen.rect.left + seen.rect.Width() / 2, 1280 + 512, 1);
    EXPECT_NEAR(seen.rect.top + seen.rect.Height() / 2, 200 + 384, 1);
}

// The picture tools take of a box (PaintMessageBoxPicture) is, pixel for pixel, the box the window
// system shows when it comes up: for short and long texts, several lines and several buttons.
TEST_F(MessageBoxTest, TheBoxPictureEqualsTheBoxShown)
{
    const std::vector<std::pair<std::string, UINT>> table = {
        {"Only 8 bit DIBs are supported", MB_OK},
        {"Failed to open file WH_Data\\main_01.bmp\n", MB_OK},
        {std::string(300, 'w') + " and a long line of words that wraps " + std::string(40, 'x'), MB_OK},
        {"First line\nSecond line\n\nFourth", MB_YESNOCANCEL},
        {"Retry?", MB_RETRYCANCEL},
    };
    for (const auto& [text, type] : table) {
        Seen seen;
        Ask(text.c_str(), type, {[&] {
                seen = Look();
                Press(VK_ESCAPE); // answers each of these sets
            }});
        toolkit::gdi::Surface picture;
        ASSERT_TRUE(toolkit::window::PaintMessageBoxPicture(text.c_str(), type, m_Display.ScreenSize(), picture))
            << text;
        ASSERT_EQ(picture.Width(), seen.rect.Width()) << text;
        ASSERT_EQ(picture.Height(), seen.rect.Height()) << text;
        int differ = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                differ += picture.At(x, y) != seen.At(x, y) ? 1 : 0;
        EXPECT_EQ(differ, 0) << text;
    }
    toolkit::gdi::Surface none;
    EXPECT_FALSE(toolkit::window::PaintMessageBoxPicture("x", 0x7, m_Display.ScreenSize(), none))
        << "a set of buttons the platform does not know";
}

} // namespace
