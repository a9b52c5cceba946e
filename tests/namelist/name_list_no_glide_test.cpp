// Without the glide the list goes to its selection at once: the next paint, whether a paint of the
// main window or a timer tick, shows the list exactly as a finished glide leaves it, while the pane
// and the button still wait for the 250 ms rest. The selection's listener hears each move and,
// once per selection, its rest.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "namelist/tSelectionListener.h"
#include "tests/fixtures/test_window.h"
#include "tests/namelist/name_list_fixture.h"
#include "toolkit/system/clock.h"
#include "toolkit/window/afxwin.h"
#include "toolkit/window/messages.h"

using namelisttest::kRowHeight;
using namelisttest::LoadedList;

namespace {

constexpr int kTickMilliseconds = 20;
const CRect kList = namelisttest::ListRect();

std::vector<fixtures::ListRecord> Records()
{
    std::vector<fixtures::ListRecord> records;
    for (int i = 0; i < 10; ++i)
        records.push_back(fixtures::Entry("Entry " + std::to_string(i), "About entry " + std::to_string(i)));
    return records;
}

class Listener : public tSelectionListener {
public:
    void SelectionMoved(int index) override { moved.push_back(index); }
    void SelectionRested(int index) override { rested.push_back(index); }
    std::vector<int> moved;
    std::vector<int> rested;
};

struct MoveCase {
    const char* what;
    int start;
    UINT key; // 0: a click on the row above instead
    int selected;
    bool byPaint; // the next paint is the main window's, not a tick
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }

class NoGlideTest : public ::testing::TestWithParam<MoveCase> {
protected:
    NoGlideTest()
        : window(640, 480)
    {
        app.m_pMainWnd = window.Frame();
        window.Pump();
    }
    ~NoGlideTest() override { app.m_pMainWnd = nullptr; }

    std::vector<COLORREF> ListPixels() const
    {
        std::vector<COLORREF> pixels;
        for (int y = kList.top; y < kList.bottom; ++y)
            for (int x = kList.left; x < kList.right; ++x)
                pixels.push_back(window.PixelAt(x, y));
        return pixels;
    }
    // The list as a finished glide to `index` leaves it, painted by a gliding list.
    std::vector<COLORREF> RestingPicture(int index)
    {
        CClientDC dc(window.Frame());
        LoadedList gliding(Records(), &dc);
        gliding.SelectAndRest(index);
        gliding.list.Paint(&dc, -1);
        return ListPixels();
    }

    toolkit::system::TestClock clock;
    fixtures::TestWindow window;
    CWinApp app;
};

TEST_P(NoGlideTest, TheNextPaintShowsTheSelectionSettledAndThePaneStillWaitsForTheRest)
{
    const MoveCase& c = GetParam();
    const std::vector<COLORREF> expected = RestingPicture(c.selected);

    CClientDC dc(window.Frame());
    LoadedList l(Records(), &dc);
    tNameList& list = l.list;
    Listener listener;
    list.SetSelectionListener(&listener);
    list.SetGlide(false);
    list.Select(c.start);
    list.Paint(&dc, -1);
    clock.Advance(std::chrono::milliseconds(tNameList::kSettleMilliseconds + kTickMilliseconds));
    list.Paint(&dc, -1);
    ASSERT_EQ(list.m_InfoPane.GetText(), "About entry " + std::to_string(c.start));
    ASSERT_EQ(listener.rested, std::vector<int>{c.start});

    if (c.key != 0) {
        list.OnKeyDown(c.key);
    } else {
        CPoint above(300, kList.top + 10);
        list.OnLButtonDown(&above);
    }
    ASSERT_EQ(list.GetSelected(), c.selected);
    EXPECT_EQ(listener.moved, (std::vector<int>{c.start, c.selected}));

    clock.Advance(std::chrono::milliseconds(kTickMilliseconds));
    if (c.byPaint)
        list.Paint(&dc, -1);
    else
        list.OnTimer(&dc);
    EXPECT_EQ(list.GetScrollOffset(), c.selected * kRowHeight);
    EXPECT_FALSE(list.IsGliding());
    EXPECT_TRUE(ListPixels() == expected) << "the list did not show the selection settled";
    // The rest is the same as with the glide: the pane follows only after 250 ms.
    EXPECT_EQ(list.m_InfoPane.GetText(), "About entry " + std::to_string(c.start));

    for (int elapsed = kTickMilliseconds; elapsed <= tNameList::kSettleMilliseconds; elapsed += kTickMilliseconds) {
        clock.Advance(std::chrono::milliseconds(kTickMilliseconds));
        if (list.TickHasWork())
            list.OnTimer(&dc);
        const bool rested = elapsed + kTickMilliseconds > tNameList::kSettleMilliseconds;
        EXPECT_EQ(list.m_InfoPane.GetText(), "About entry " + std::to_string(rested ? c.selected : c.start))
            << "at " << elapsed + kTickMilliseconds << " ms";
    }
    EXPECT_EQ(listener.rested, (std::vector<int>{c.start, c.selected}));
    // Later paints at rest tell the listener nothing more.
    list.Paint(&dc, -1);
    EXPECT_EQ(listener.rested.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Moves, NoGlideTest,
                         ::testing::Values(MoveCase{"one row down, then a tick", 3, VK_DOWN, 4, false},
                                           MoveCase{"one row up, then a paint", 3, VK_UP, 2, true},
                                           MoveCase{"to the last, then a paint", 2, VK_END, 9, true},
                                           MoveCase{"to the first, then a tick", 7, VK_HOME, 0, false},
                                           MoveCase{"a click on the row above, then a tick", 5, 0, 4, false}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
