// Moving the selection: keys, letters and clicks as tables; the glide's exact offsets.
#include <gtest/gtest.h>

#include "tests/namelist/name_list_fixture.h"
#include "toolkit/window/messages.h"

using namelisttest::LoadedList;

namespace {

// One table row: a list built from names, a start selection, keys fed in order to OnKeyDown, and
// the selection expected after each key.
struct KeyCase {
    const char* what;
    std::vector<std::string> names; // "#" marks a caption
    int start;
    std::vector<UINT> keys;
    std::vector<int> after; // the selection after each key
};

// Ten plain entries with no captions, so page and end moves show without any skipping.
const std::vector<std::string> kTen{"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9"};

// Pages step two rows: from 5, Prior gives 3 and Next gives 5, 7, 9; a page that would pass an end
// lands on the first or last selectable entry, so 1 goes to 0, 8 to 9, and 9 stays 9.
std::vector<KeyCase> MoveCases()
{
    return {
        {"captions skipped by Down, Up and Home",
         {"#Cap0", "#Cap1", "Two", "Three"},
         0,
         {VK_DOWN, VK_UP, VK_HOME, VK_DOWN},
         {2, 2, 2, 3}},
        {"Up and Down step over captions",
         {"A", "#Cap", "#Cap", "B", "#Cap"},
         0,
         {VK_DOWN, VK_DOWN, VK_UP, VK_UP},
         {3, 3, 0, 0}},
        {"End takes the last selectable entry", {"A", "B", "#Cap"}, 0, {VK_END, VK_END, VK_HOME}, {1, 1, 0}},
        {"page up falls back to the first entry", kTen, 1, {VK_PRIOR}, {0}},
        {"page down falls back to the last entry", kTen, 8, {VK_NEXT}, {9}},
        {"pages move two rows", kTen, 5, {VK_PRIOR, VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT}, {3, 5, 7, 9, 9}},
        {"page down landing on a caption goes on downwards", {"A", "B", "#Cap", "D", "E"}, 0, {VK_NEXT}, {3}},
        {"page up landing on a caption goes on upwards", {"A", "B", "#Cap", "D", "E"}, 4, {VK_PRIOR}, {1}},
        {"page up with only captions above the target falls back to the first selectable",
         {"#Cap", "#Cap", "C", "D", "E"},
         3,
         {VK_PRIOR},
         {2}},
        {"page down with only captions below the target falls back to the last selectable",
         {"A", "B", "C", "#Cap", "#Cap"},
         1,
         {VK_NEXT},
         {2}},
        {"Left, Right, Enter, Escape and other keys do nothing",
         kTen,
         4,
         {0x25, 0x27, 0x0D, 0x1B, 0x20, 0x61, 0xC1, 0x00},
         {4, 4, 4, 4, 4, 4, 4, 4}},
        {"only the key's low byte counts", kTen, 4, {0x100 | VK_DOWN, 0xFF00 | VK_UP}, {5, 4}},
        {"a list of only captions moves nowhere",
         {"#A", "#B"},
         0,
         {VK_DOWN, VK_END, VK_NEXT, VK_PRIOR, 'A'},
         {0, 0, 0, 0, 0}},
    };
}

// The search starts after the selection, compares each name's first character without case and
// wraps: from Alpha, B gives beta, Bravo, then beta again; with "1st" and "10 more", 0x31 gives 1,
// 3 and wraps back to 1.
std::vector<KeyCase> LetterCases()
{
    const std::vector<std::string> abd{"Alpha", "beta", "Bravo", "Delta"};
    return {
        {"letters cycle and wrap, ignoring case", abd, 0, {'B', 'B', 'B', 'D', 'B'}, {1, 2, 1, 3, 1}},
        {"the selected entry is never tested", abd, 0, {'A'}, {0}},
        {"no match does nothing", abd, 2, {'Z', 'C'}, {2, 2}},
        {"the search wraps to entries before the selection", abd, 3, {'A', 'D'}, {0, 3}},
        {"0x31 searches the digit 1; 0x61 (numeric pad 1) does nothing",
         {"Alpha", "1st", "Two", "10 more"},
         0,
         {0x61, 0x31, 0x31, 0x31},
         {0, 1, 3, 1}},
        {"captions have no initial", {"Alpha", "#Apples", "Amber"}, 0, {'A', 'A'}, {2, 0}},
        {"a lower-case letter code is not a letter key", abd, 0, {'b'}, {0}},
        {"codes of 128 and above match nothing", {"Alpha", "\xC9t\xE9", "Bravo"}, 0, {0xC9, 0x1C9}, {0, 0}},
    };
}

// Each case gets a fresh list, so no selection carries over; a failed ASSERT returns only from
// this helper, so the calling loop goes on to the next case.
void RunKeys(const KeyCase& c)
{
    LoadedList l(c.names);
    l.list.Select(c.start);
    ASSERT_EQ(c.keys.size(), c.after.size()) << c.what;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
        l.list.OnKeyDown(c.keys[i]);
        EXPECT_EQ(l.list.GetSelected(), c.after[i])
            << c.what << ", key " << i << " (0x" << std::hex << c.keys[i] << ")";
    }
}

} // namespace

TEST(NameListKeys, MovesSkipCaptionsAndFallBack)
{
    for (const KeyCase& c : MoveCases())
        RunKeys(c);
}

TEST(NameListKeys, LetterSearch)
{
    for (const KeyCase& c : LetterCases())
        RunKeys(c);
}

// A caption at index 0 still becomes the selection after Load, even though the keys never select
// one.
TEST(NameListKeys, TheStartSelectionIsEntryZeroEvenWhenItIsACaption)
{
    LoadedList l(std::vector<std::string>{"#Cap", "A"});
    EXPECT_EQ(l.list.GetSelected(), 0);
}

// Select clamps to 0 through count - 1: -4 gives 0 and 17 gives 2, and on an empty list any index
// gives 0.
TEST(NameListSelect, ClampsToTheEntries)
{
    LoadedList l(namelisttest::Names{"A", "B", "C"});
    l.list.Select(-4);
    EXPECT_EQ(l.list.GetSelected(), 0);
    l.list.Select(17);
    EXPECT_EQ(l.list.GetSelected(), 2);
    LoadedList empty(std::vector<std::string>{});
    empty.list.Select(2);
    EXPECT_EQ(empty.list.GetSelected(), 0);
}

// The click point is in frame coordinates; selected is set before the click, after is expected
// once the button goes down and still after it comes up.
struct ClickCase {
    const char* what;
    std::vector<std::string> names;
    int selected;
    CPoint point;
    int after;
};

TEST(NameListClicks, RowsMapThroughTheSelection)
{
    // The list lies at (54, 125)-(589, 259), rows of 45: top row 125-169, band 170-214, bottom 215-258.
    const std::vector<std::string> five{"A", "B", "C", "D", "E"};
    // Rows are read from the selection: top row is selected - 1, band the selection, bottom row
    // selected + 1; the left edge and y 258 fall inside, x 589 and y 259 outside, and a missing
    // neighbour or a caption leaves the selection alone.
    const ClickCase cases[] = {
        {"top row: the entry before", five, 2, {300, 125}, 1},
        {"band: the selection itself", five, 2, {300, 200}, 2},
        {"bottom row: the entry after", five, 2, {300, 258}, 3},
        {"left edge inside", five, 2, {54, 140}, 1},
        {"right edge is outside", five, 2, {589, 140}, 2},
        {"left of the list", five, 2, {53, 140}, 2},
        {"above the list", five, 2, {300, 124}, 2},
        {"below the list", five, 2, {300, 259}, 2},
        {"top row with the first entry selected is empty", five, 0, {300, 150}, 0},
        {"bottom row with the last entry selected is empty", five, 4, {300, 230}, 4},
        {"a caption row can't be clicked", {"A", "#Cap", "C"}, 2, {300, 150}, 2},
    };
    for (const ClickCase& c : cases) {
        LoadedList l(c.names);
        l.list.Select(c.selected);
        CPoint p = c.point;
        l.list.OnLButtonDown(&p);
        EXPECT_EQ(l.list.GetSelected(), c.after) << c.what;
        l.list.OnLButtonUp(&p);
        EXPECT_EQ(l.list.GetSelected(), c.after) << c.what << " (button up)";
    }
}

TEST(NameListClicks, DuringAGlideRowsStillMapThroughTheSelection)
{
    LoadedList l(kTen);
    l.list.Select(5); // the offset is still 0: the screen shows entries -1 to 1
    ASSERT_EQ(l.list.GetScrollOffset(), 0);
    CPoint bottom(300, 230);
    l.list.OnLButtonDown(&bottom);
    // The offset still shows entries -1 to 1, yet the bottom row gives 6, so clicks map through
    // the selection and not the scroll offset.
    EXPECT_EQ(l.list.GetSelected(), 6);
}

TEST(NameListGlide, OneRowDownTakesFourteenSteps)
{
    LoadedList l(namelisttest::Names{"A", "B", "C"});
    l.list.Select(1);
    // Each step covers a quarter of the remaining distance, rounded down, with at least one pixel:
    // 45 / 4 = 11.25 gives 11, 11 + 34 / 4 = 19.5 gives 19, and from 42 a quarter of 3 is 0.75, so
    // the minimum gives 43.
    EXPECT_EQ(l.GlideOffsets(), (std::vector<int>{0, 11, 19, 25, 30, 33, 36, 38, 39, 40, 41, 42, 43, 44, 45}));
}

TEST(NameListGlide, OneRowUpTakesElevenSteps)
{
    LoadedList l(namelisttest::Names{"A", "B", "C"});
    l.SelectAndRest(1);
    l.list.Select(0);
    // Rounding down carries an upward glide further each step: 45 - 11.25 = 33.75 gives 33, and 1
    // - 0.25 gives 0, so it rests after eleven steps.
    EXPECT_EQ(l.GlideOffsets(), (std::vector<int>{45, 33, 24, 18, 13, 9, 6, 4, 3, 2, 1, 0}));
}

TEST(NameListGlide, TenRowsStartWithLargerSteps)
{
    LoadedList l(kTen);
    l.list.Select(9);
    const std::vector<int> ten = l.GlideOffsets();
    ASSERT_EQ(ten.back(), 405);

    std::vector<std::string> eleven = kTen;
    eleven.push_back("A10");
    LoadedList m(eleven);
    m.list.Select(10);
    const std::vector<int> offsets = m.GlideOffsets();
    EXPECT_EQ(offsets.size(), 23u); // 22 steps
    ASSERT_GE(offsets.size(), 2u);
    // The first step is a quarter of 450, 112.5, rounded down to 112.
    EXPECT_EQ(offsets[1], 112);
    EXPECT_EQ(offsets.back(), 450);
}

TEST(NameListGlide, ASelectDuringTheGlideRetargetsFromWhereTheOffsetStands)
{
    LoadedList l(kTen);
    l.list.Select(2);
    l.list.OnTimer(nullptr);
    l.list.OnTimer(nullptr);
    // Target 90: 90 / 4 = 22.5 gives 22, then 22 + 68 / 4 = 39.
    const int here = l.list.GetScrollOffset(); // 0 -> 22 -> 39
    ASSERT_EQ(here, 39);
    l.list.Select(0);
    l.list.OnTimer(nullptr);
    EXPECT_EQ(l.list.GetScrollOffset(), 29); // a quarter of 39 is 9.75: 29.25 -> 29
}

TEST(NameListGlide, NothingMovesWhileInactiveOrAtRest)
{
    LoadedList l(namelisttest::Names{"A", "B"});
    l.list.SetActive(FALSE);
    l.list.Select(1);
    l.list.OnTimer(nullptr);
    // While inactive a timer step leaves the offset at 0 even though entry 1 is selected.
    EXPECT_EQ(l.list.GetScrollOffset(), 0);
    l.list.SetActive(TRUE);
    l.list.OnTimer(nullptr);
    // Once active again the glide starts from 0 with the first step of 11.
    EXPECT_EQ(l.list.GetScrollOffset(), 11);
    l.GlideOffsets();
    l.list.OnTimer(nullptr);
    // At rest a further timer step leaves the offset at 45.
    EXPECT_EQ(l.list.GetScrollOffset(), 45);
}
