// The info pane and the action button catch up with a selection once it has rested more than
// 250 ms, however long the glide to it lasted: a glide that ends before the rest (one row up, a
// click on the row above) and one that ends after it (one row down, several rows) hand them on at
// the same tick; once caught up, the ticks at rest paint nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "namelist/tActionButtonHost.h"
#include "tests/fixtures/test_window.h"
#include "tests/namelist/name_list_fixture.h"
#include "toolkit/system/clock.h"
#include "toolkit/window/afxwin.h"
#include "toolkit/window/messages.h"

using namelisttest::LoadedList;

namespace {

constexpr COLORREF kMarker = RGB(255, 0, 255);
constexpr int kTickMilliseconds = 20; // the main window's glide timer
const CRect kList = namelisttest::ListRect();

// The main window's side: records the buttons the list asks for.
class HostFrame : public CFrameWnd, public tActionButtonHost {
public:
    void ShowActionButton(char kind) override { shown.push_back(kind); }
    std::vector<char> shown;
};

// Neighbours differ in Info and in button, so a pane or a button left behind shows.
std::vector<fixtures::ListRecord> Records()
{
    std::vector<fixtures::ListRecord> records;
    for (int i = 0; i < 10; ++i)
        records.push_back(
            fixtures::Entry("Entry " + std::to_string(i), "About entry " + std::to_string(i), i % 2 == 0 ? "r" : "I"));
    return records;
}
std::string InfoOf(int index) { return "About entry " + std::to_string(index); }
char ButtonOf(int index) { return index % 2 == 0 ? 'R' : 'I'; }

struct MoveCase {
    const char* what;
    int start;
    UINT key;     // 0: a click instead
    CPoint click; // in frame coordinates
    int selected; // the selection after the move
    bool glideEndsBeforeTheRest;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }

class CatchUpTest : public ::testing::TestWithParam<MoveCase> {
protected:
    CatchUpTest()
        : window(640, 480, host = new HostFrame)
    {
        app.m_pMainWnd = window.Frame();
        window.Pump();
    }
    ~CatchUpTest() override { app.m_pMainWnd = nullptr; }

    void Fill(COLORREF color)
    {
        CClientDC dc(window.Frame());
        dc.FillSolidRect(0, 0, 640, 480, color);
    }
    // One timer message as the main window hands it on: only when the list has work for it.
    void Tick(tNameList& list)
    {
        clock.Advance(std::chrono::milliseconds(kTickMilliseconds));
        if (!list.TickHasWork())
            return;
        CClientDC dc(window.Frame());
        list.OnTimer(&dc);
    }
    int MarkerPixelsInList() const
    {
        int n = 0;
        for (int y = kList.top; y < kList.bottom; ++y)
            for (int x = kList.left; x < kList.right; ++x)
                n += window.PixelAt(x, y) == kMarker ? 1 : 0;
        return n;
    }

    toolkit::system::TestClock clock; // the glide and the 250 ms rule run on it: no waiting
    HostFrame* host = nullptr;
    fixtures::TestWindow window;
    CWinApp app;
};

TEST_P(CatchUpTest, ThePaneAndTheButtonFollowAtTheFirstTickAfterTheRestWithNoOtherInput)
{
    const MoveCase& c = GetParam();
    CClientDC setup(window.Frame());
    LoadedList l(Records(), &setup);
    l.list.SetButtonHost(host);
    tNameList& list = l.list;

    // The start: selected, glided there and caught up.
    list.Select(c.start);
    for (int i = 0; i < 100 && (list.IsGliding() || list.m_InfoPane.GetText() != InfoOf(c.start)); ++i)
        Tick(list);
    ASSERT_EQ(list.m_InfoPane.GetText(), InfoOf(c.start));
    ASSERT_FALSE(host->shown.empty());
    ASSERT_EQ(host->shown.back(), ButtonOf(c.start));

    if (c.key != 0) {
        list.OnKeyDown(c.key);
    } else {
        CPoint p = c.click;
        list.OnLButtonDown(&p);
        list.OnLButtonUp(&p);
    }
    ASSERT_EQ(list.GetSelected(), c.selected);
    host->shown.clear();

    // Ticks every 20 ms: nothing is handed on while the selection has rested 250 ms or less, and
    // it is handed on at the first tick after that, gliding or not.
    int elapsed = 0;
    int glideEnd = -1;
    while (elapsed <= tNameList::kSettleMilliseconds) {
        Tick(list);
        elapsed += kTickMilliseconds;
        if (glideEnd < 0 && !list.IsGliding())
            glideEnd = elapsed;
        if (elapsed <= tNameList::kSettleMilliseconds) {
            ASSERT_EQ(list.m_InfoPane.GetText(), InfoOf(c.start)) << "handed on early, at " << elapsed << " ms";
            ASSERT_TRUE(host->shown.empty()) << "handed on early, at " << elapsed << " ms";
        }
    }
    EXPECT_EQ(glideEnd >= 0 && glideEnd <= tNameList::kSettleMilliseconds, c.glideEndsBeforeTheRest)
        << "the glide ended at " << glideEnd << " ms";
    EXPECT_EQ(list.m_InfoPane.GetText(), InfoOf(c.selected)) << "the pane stayed behind";
    EXPECT_EQ(host->shown, std::vector<char>{ButtonOf(c.selected)}) << "the button stayed behind";

    // The glide goes on to its end; once at rest and caught up, the ticks paint nothing.
    for (int i = 0; i < 100 && list.IsGliding(); ++i)
        Tick(list);
    ASSERT_FALSE(list.IsGliding());
    const std::size_t handedOn = host->shown.size();
    Fill(kMarker);
    for (int i = 0; i < 25; ++i) {
        ASSERT_FALSE(list.TickHasWork());
        CClientDC dc(window.Frame());
        list.OnTimer(&dc); // even when called
        clock.Advance(std::chrono::milliseconds(kTickMilliseconds));
    }
    EXPECT_EQ(MarkerPixelsInList(), kList.Width() * kList.Height()) << "a tick at rest painted the list";
    EXPECT_EQ(host->shown.size(), handedOn) << "a tick at rest asked for the button again";
    EXPECT_EQ(list.m_InfoPane.GetText(), InfoOf(c.selected));
}

// The top row of the list lies at frame y 125 to 169: the entry before the selection.
INSTANTIATE_TEST_SUITE_P(Moves, CatchUpTest,
                         ::testing::Values(MoveCase{"one row up", 3, VK_UP, {}, 2, true},
                                           MoveCase{"a click on the row above", 3, 0, {300, 140}, 2, true},
                                           MoveCase{"one row down", 3, VK_DOWN, {}, 4, false},
                                           MoveCase{"several rows down", 2, VK_END, {}, 9, false},
                                           MoveCase{"several rows up", 7, VK_HOME, {}, 0, false}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
