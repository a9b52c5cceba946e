// A picture that is not 8 bits shows the user two message boxes, one after the other, in the
// toolkit's own box on the fake display: the second comes only when the first has been answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/tDib.h"
#include "tests/image/image_test_util.h"
#include "tests/fixtures/test_display.h"
#include "toolkit/system/clock.h"
#include "toolkit/window/afxwin.h"
#include "toolkit/window/window_driving.h"

namespace {

using fixtures::TestDisplay;
using toolkit::platform::Event;
using toolkit::platform::EventKind;

// What each timer tick found on the display: the boxes up (their texts), then Enter on the newest.
TestDisplay* g_Display = nullptr;
std::vector<std::vector<std::string>> g_Seen;

void AnswerTheBoxUp(HWND, UINT, std::uintptr_t, DWORD)
{
    std::vector<std::string> up;
    for (const auto window : g_Display->Windows())
        if (const auto text = toolkit::window::MessageBoxTextOn(window))
            up.push_back(*text);
    if (up.empty())
        return;
    g_Seen.push_back(up);
    Event e;
    e.kind = EventKind::KeyDown;
    e.window = g_Display->Windows().back();
    e.virtualKey = VK_RETURN;
    g_Display->Inject(e);
}

TEST(DibMessageBoxes, A24BitPictureShowsItsTwoBoxesOneAfterTheOther)
{
    TestDisplay display;
    toolkit::platform::UseDisplay(&display);
    // The window system starts on the display as the program's does (its boxes with it).
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    g_Display = &display;
    g_Seen.clear();
    toolkit::system::TestClock clock;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &AnswerTheBoxUp);

    fixtures::BmpFile file = image_test::CoordinatePicture(8, 4);
    file.bitCount = 24;
    file.colors.clear();
    file.pixels.resize(file.pixels.size() * 3, 0x11);
    const image_test::PictureFile written(file);
    tDib image;
    EXPECT_FALSE(image.Load(written.Path().c_str()));

    ::KillTimer(nullptr, timer);
    g_Display = nullptr;
    toolkit::platform::UseDisplay(nullptr);
    const std::vector<std::vector<std::string>> expected{
        {"Only 8 bit DIBs are supported"},
        {"Failed to open file " + written.Path() + "\n"},
    };
    EXPECT_EQ(g_Seen, expected);
    EXPECT_TRUE(display.Windows().empty()) << "both boxes have gone";
}

} // namespace
