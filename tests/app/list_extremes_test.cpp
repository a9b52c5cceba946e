// The menu on list.txt files at the edges of what it reads (tests/fixtures/list_extremes): each
// reaches the main menu, draws the title inside its rectangle as its settings say, selects and
// starts what it should, keeps its memory bounded and closes on Escape. How fast and how lean each
// start is, is measured by bench/bench_content_extremes over the same table.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "tests/app/screens_harness.h"
#include "tests/fixtures/list_extremes.h"
#include "tests/fixtures/process_memory.h"
#include "tests/fixtures/text_file.h"

namespace {

using namespace screens;

// A bound on the memory a start may add: three times the 64 MB the menu is measured against, so only
// growth without bound (a huge title font once took 2.2 GB) fails it. Sanitizers' shadow memory
// makes any such figure meaningless.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryBounded = false;
#else
constexpr bool kMemoryBounded = true;
#endif
constexpr double kGrowthBoundMb = 3 * 64.0;

// Starts the process's peak memory anew from what it holds now; false where that can't be done.
bool ResetPeakMemory()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool written = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && written;
}

struct Ink {
    int count = 0;
    CRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
};

// Where the title drew in the area above the list (its rectangle and the picture around it): the
// pixels of the colour, or with colour -1 every pixel the picture does not have there.
Ink InkAboveTheList(const Menu& menu, COLORREF color)
{
    namespace content = fixtures::screen_content;
    auto isInk = [&](COLORREF p) {
        if (color != static_cast<COLORREF>(-1))
            return p == color;
        return p != Color(content::kMainFill) && p != Color(content::kMainBorder);
    };
    Ink ink;
    for (int y = 0; y < kListRect.top; ++y)
        for (int x = 0; x < 640; ++x)
            if (isInk(menu.AreaPixel(x, y))) {
                ++ink.count;
                ink.box.left = std::min<LONG>(ink.box.left, x);
                ink.box.top = std::min<LONG>(ink.box.top, y);
                ink.box.right = std::max<LONG>(ink.box.right, x + 1);
                ink.box.bottom = std::max<LONG>(ink.box.bottom, y + 1);
            }
    return ink;
}

std::multiset<std::string> Arguments(const std::vector<fixtures::ScreenContent::Start>& starts)
{
    std::multiset<std::string> arguments;
    for (const auto& start : starts)
        arguments.insert(start.arguments);
    return arguments;
}

// The starts Enter makes, one at a time: each is the argument text the start script got that it had
// not got before.
class StartLog {
public:
    explicit StartLog(const Menu& menu)
        : m_Menu(menu)
    {}

    // Presses the keys, then Enter.
    std::string After(const std::vector<UINT>& keys)
    {
        for (UINT key : keys)
            m_Menu.Key(key);
        m_Menu.Key(VK_RETURN);
        const auto starts = m_Menu.StartsAfter(m_Seen.size() + 1);
        if (starts.size() != m_Seen.size() + 1)
            return "(no start)";
        std::multiset<std::string> fresh = Arguments(starts);
        for (const std::string& seen : m_Seen)
            fresh.erase(fresh.find(seen));
        m_Seen.insert(*fresh.begin());
        return *fresh.begin();
    }

private:
    const Menu& m_Menu;
    std::multiset<std::string> m_Seen;
};

const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kAnyInk = static_cast<COLORREF>(-1);

void TitleInsideItsRectangle(const Menu& menu, COLORREF color, int atLeast)
{
    const Ink ink = InkAboveTheList(menu, color);
    EXPECT_GE(ink.count, atLeast);
    if (ink.count == 0)
        return;
    EXPECT_GE(ink.box.left, kTitleRect.left);
    EXPECT_GE(ink.box.top, kTitleRect.top);
    EXPECT_LE(ink.box.right, kTitleRect.right);
    EXPECT_LE(ink.box.bottom, kTitleRect.bottom);
}

// What each case of the table must show once the menu is up.
const std::map<std::string, std::function<void(Menu&)>>& Checks()
{
    static const std::map<std::string, std::function<void(Menu&)>> checks = {
        // The face's default cell of 16 pixels.
        {"TitleFontSize 0",
         [](Menu& m) {
             TitleInsideItsRectangle(m, kAnyInk, 200);
             EXPECT_LE(InkAboveTheList(m, kAnyInk).box.Height(), 16);
         }},
        {"TitleFontSize -5",
         [](Menu& m) {
             // A cell height of 7 pixels: a small title, still there.
             TitleInsideItsRectangle(m, kAnyInk, 20);
             EXPECT_LE(InkAboveTheList(m, kAnyInk).box.Height(), 8);
         }},
        {"TitleFontSize 20000", [](Menu& m) { TitleInsideItsRectangle(m, kAnyInk, 0); }},
        {"TitleFontSize -20000", [](Menu& m) { TitleInsideItsRectangle(m, kAnyInk, 0); }},
        // Numbers beyond 32 bits read as the largest one, whose height in pixels is out of range: the
        // title is one pixel high at most.
        {"TitleFontSize 2147483648",
         [](Menu& m) {
             TitleInsideItsRectangle(m, kAnyInk, 0);
             EXPECT_LE(InkAboveTheList(m, kAnyInk).box.Height(), 2);
         }},
        {"TitleFontSize 99999999999",
         [](Menu& m) {
             TitleInsideItsRectangle(m, kAnyInk, 0);
             EXPECT_LE(InkAboveTheList(m, kAnyInk).box.Height(), 2);
         }},
        // 300 keeps 44, -1 gives 255, and -99999999999 reads as the least 32-bit number: 0.
        {"colours out of range", [](Menu& m) { TitleInsideItsRectangle(m, RGB(44, 255, 0), 150); }},
        {"a title of 300 characters",
         [](Menu& m) {
             TitleInsideItsRectangle(m, kBlue, 300);
             const Ink ink = InkAboveTheList(m, kBlue);
             EXPECT_LE(ink.box.left, kTitleRect.left + 3) << "the title is cut at the rectangle's edges";
             EXPECT_GE(ink.box.right, kTitleRect.right - 3);
         }},
        {"names with & and line breaks",
         [](Menu& m) {
             StartLog log(m);
             EXPECT_EQ(log.After({}), "rock");
             EXPECT_EQ(log.After({VK_DOWN}), "two");
             EXPECT_EQ(log.After({VK_DOWN}), "amp");
         }},
        {"100,000 records",
         [](Menu& m) {
             StartLog log(m);
             EXPECT_EQ(log.After({VK_END}), "e99999");
             // 99999 starts with "D"; the next "C" is found from the top again.
             EXPECT_EQ(log.After({'C'}), "e2");
             EXPECT_EQ(log.After({VK_HOME, 'Z'}), "e25");
         }},
        {"one 1 MB line without a line feed",
         [](Menu& m) {
             // Every record of the line is read: the last one lies some thousands of records on.
             StartLog log(m);
             const std::string last = log.After({VK_END});
             ASSERT_EQ(last.rfind("long", 0), 0u) << last;
             EXPECT_GT(std::atoi(last.c_str() + 4), 5000) << last;
             EXPECT_EQ(log.After({VK_HOME}), "long0");
         }},
        {"NUL bytes in fields",
         [](Menu& m) {
             // Each field ends at its NUL: the folder and the program as far as the NUL.
             StartLog log(m);
             EXPECT_EQ(log.After({}), "nul");
             EXPECT_EQ(log.After({VK_DOWN}), "bravo");
         }},
        {"a Program that starts with NUL",
         [](Menu& m) {
             // An empty Program: a caption, passed over, never "Folder\" started alone.
             StartLog log(m);
             EXPECT_EQ(log.After({VK_DOWN}), "charlie");
             EXPECT_EQ(log.After({VK_UP}), "alpha");
         }},
        {"an entry whose Folder and Program are both empty",
         [](Menu& m) {
             StartLog log(m);
             EXPECT_EQ(log.After({VK_DOWN}), "charlie");
             EXPECT_EQ(log.After({VK_UP}), "alpha");
         }},
    };
    return checks;
}

} // namespace

TEST(ListExtremes, EachReachesTheMenuShowsWhatItShouldAndClosesOnEscape)
{
    const std::vector<fixtures::ListExtreme> table = fixtures::ListExtremes();
    ASSERT_EQ(table.size(), Checks().size()) << "every case of the table has its check";
    for (const fixtures::ListExtreme& c : table) {
        SCOPED_TRACE(c.name);
        const auto check = Checks().find(c.name);
        ASSERT_NE(check, Checks().end());

        fixtures::ScreenContentSpec spec;
        spec.list.reset();
        spec.writeVideo = false;
        Menu menu(spec);
        ASSERT_TRUE(menu.ContentOk());
        ASSERT_TRUE(fixtures::WriteTextFile(menu.Content().Path("WH_Data/list.txt"), c.text));
        ASSERT_TRUE(Menu::WriteDate(Today()));

        const bool measured = kMemoryBounded && ResetPeakMemory();
        const double before = fixtures::StatusMegabytes("VmRSS");
        menu.Start();
        ASSERT_EQ(menu.Screen(), tScreen::IntroPicture);
        menu.Click(CPoint(5, 5));
        ASSERT_TRUE(menu.PumpUntil([&] { return menu.Screen() == tScreen::Menu; }));
        if (measured) {
            EXPECT_LE(fixtures::StatusMegabytes("VmHWM") - before, kGrowthBoundMb);
        }

        check->second(menu);
        ASSERT_NE(menu.Frame(), nullptr) << "the menu is still up";
        menu.Key(VK_ESCAPE);
        EXPECT_TRUE(menu.PumpUntil([&] { return menu.Frame() == nullptr; }));
    }
}
