// The sizes of our Wayland driver: an output's screen in device pixels (turned panels too), a
// window's buffer on a scaled output (whole points, never smaller than the window), its size in
// points, and which window is the full-screen one.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/platform/wayland_sizes.h"

namespace {

using namespace toolkit::platform;

TEST(WaylandSizes, OutputScreenInDevicePixels)
{
    struct Case {
        OutputState output;
        CSize expected;
    };
    const std::vector<Case> cases = {
        {{1920, 1080, 1, 0}, CSize(1920, 1080)},
        {{3840, 2160, 2, 0}, CSize(3840, 2160)}, // a scaled output counts its device pixels
        {{1920, 1080, 1, 1}, CSize(1080, 1920)}, // turned a quarter (90)
        {{1920, 1080, 1, 2}, CSize(1920, 1080)}, // turned half (180)
        {{1920, 1080, 1, 3}, CSize(1080, 1920)}, // 270
        {{1920, 1080, 1, 5}, CSize(1080, 1920)}, // flipped and turned 90
        {{0, 0, 1, 0}, CSize()},                 // no mode told yet
    };
    for (const Case& c : cases) {
        const CSize size = c.output.DeviceSize();
        EXPECT_EQ(size.cx, c.expected.cx) << c.output.width << " x " << c.output.height << " t" << c.output.transform;
        EXPECT_EQ(size.cy, c.expected.cy) << c.output.width << " x " << c.output.height << " t" << c.output.transform;
    }
}

TEST(WaylandSizes, BuffersAreWholePointsCoveringTheWindow)
{
    struct Case {
        CSize window;
        int scale;
        CSize points;
        CSize buffer;
    };
    const std::vector<Case> cases = {
        {CSize(1920, 1080), 1, CSize(1920, 1080), CSize(1920, 1080)},
        {CSize(3840, 2160), 2, CSize(1920, 1080), CSize(3840, 2160)},
        {CSize(301, 151), 2, CSize(151, 76), CSize(302, 152)}, // a box of odd size
        {CSize(301, 151), 3, CSize(101, 51), CSize(303, 153)},
        {CSize(0, 0), 2, CSize(1, 1), CSize(2, 2)},             // never empty
        {CSize(640, 480), 0, CSize(640, 480), CSize(640, 480)}, // a scale not told counts as 1
    };
    for (const Case& c : cases) {
        const CSize points = PointSize(c.window, c.scale);
        const CSize buffer = BufferSize(c.window, c.scale);
        EXPECT_EQ(points.cx, c.points.cx) << c.window.cx << " at " << c.scale;
        EXPECT_EQ(points.cy, c.points.cy) << c.window.cy << " at " << c.scale;
        EXPECT_EQ(buffer.cx, c.buffer.cx) << c.window.cx << " at " << c.scale;
        EXPECT_EQ(buffer.cy, c.buffer.cy) << c.window.cy << " at " << c.scale;
    }
}

TEST(WaylandSizes, OnlyAWindowCoveringTheScreenIsFullScreen)
{
    const CRect screen(0, 0, 1920, 1080);
    EXPECT_TRUE(CoversScreen(CRect(0, 0, 1920, 1080), screen));
    EXPECT_TRUE(CoversScreen(CRect(-10, -10, 1930, 1090), screen));
    EXPECT_FALSE(CoversScreen(CRect(0, 0, 1920, 1079), screen));
    EXPECT_FALSE(CoversScreen(CRect(1, 0, 1920, 1080), screen));
    EXPECT_FALSE(CoversScreen(CRect(760, 440, 1160, 640), screen)); // a box
    EXPECT_FALSE(CoversScreen(CRect(0, 0, 1920, 1080), CRect()));   // no screen told
}

} // namespace
