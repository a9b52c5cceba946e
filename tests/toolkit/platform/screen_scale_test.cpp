// Integer scaling: the factor each screen gets, where the centred picture lands, each picture
// pixel as a factor x factor square with black around it, and mouse positions divided back.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/platform/screen_scale.h"

namespace {

using toolkit::platform::PixelTarget;
using toolkit::platform::ScaleRect;
using toolkit::platform::ScaleRequest;
using toolkit::platform::ScreenScale;

// Checks how ScreenScale, built from a ScaleRequest (asked factor, whether windowed, picture size)
// and the real screen size, picks a factor and a logical screen for the program. Place turns a
// logical window rectangle into its physical rectangle and an inset, and ToPhysical and ToLogical
// convert points through that placement. ScaleRect copies a changed rectangle of the picture into
// a PixelTarget at the factor and returns the rectangle it wrote.
const CSize kArea(640, 480);

// Where the program puts the area: centred on the screen it is told of.
CPoint AreaOrigin(CSize logical) { return CPoint((logical.cx - kArea.cx) / 2, (logical.cy - kArea.cy) / 2); }

// asked 0 means automatic: 2560x1440 gives min(2560/640, 1440/480) = 3. A nonzero asked factor is
// capped by what fits, so 1920x1080 asked 4 gives 2.
struct ScreenCase {
    CSize screen;
    int asked;
    int factor;
};

TEST(ScreenScale, TheCentredAreaLandsCentredOnEveryScreenAtTheLargestFactorThatFits)
{
    const std::vector<ScreenCase> table = {
        {{800, 600}, 0, 1},   {{1024, 768}, 0, 1},  {{1366, 768}, 0, 1},  {{1280, 1024}, 0, 2}, {{1920, 1080}, 0, 2},
        {{1920, 1200}, 0, 2}, {{2560, 1440}, 0, 3}, {{2561, 1441}, 0, 3}, {{3840, 2160}, 0, 4}, {{5120, 2880}, 0, 6},
        {{1920, 1080}, 1, 1}, {{3840, 2160}, 3, 3}, {{1920, 1080}, 4, 2}, {{640, 480}, 0, 1},
    };
    for (const ScreenCase& c : table) {
        const ScreenScale scale(ScaleRequest{c.asked, false, kArea}, c.screen);
        const int f = scale.Factor();
        EXPECT_EQ(f, c.factor) << c.screen.cx << "x" << c.screen.cy;
        // The program's full-screen window covers the whole real screen.
        const auto window = scale.Place(CRect(CPoint(0, 0), scale.LogicalScreen()));
        EXPECT_EQ(window.physical, CRect(0, 0, c.screen.cx, c.screen.cy)) << c.screen.cx;
        // The area's corner, enlarged, is where centring the enlarged area puts it.
        const CPoint corner = scale.ToPhysical(window, AreaOrigin(scale.LogicalScreen()));
        // For 2560x1440 at 3 x, the enlarged area is 1920x1440, so its corner lands at
        // ((2560-1920)/2, 0) = (320, 0).
        EXPECT_EQ(corner, CPoint((c.screen.cx - f * kArea.cx) / 2, (c.screen.cy - f * kArea.cy) / 2))
            << c.screen.cx << "x" << c.screen.cy;
        // Only at 1 x is the logical screen pinned to the real size; larger factors are checked
        // through the corner alone.
        if (f == 1) {
            EXPECT_EQ(scale.LogicalScreen(), c.screen) << "1 x tells the program the real screen";
        }
    }
}

TEST(ScreenScale, WithoutAPictureSizeOrAScreenNothingIsScaled)
{
    // An empty picture size and a 0x0 screen each fall back to 1 x, and the logical screen stays
    // 0x0.
    EXPECT_EQ(ScreenScale(ScaleRequest{0, false, CSize()}, CSize(3840, 2160)).Factor(), 1);
    const ScreenScale unknown(ScaleRequest{0, false, kArea}, CSize(0, 0));
    EXPECT_EQ(unknown.Factor(), 1);
    EXPECT_EQ(unknown.LogicalScreen(), CSize(0, 0));
}

TEST(ScreenScale, AWindowIsTheEnlargedPictureCentredOnTheScreen)
{
    // Windowed, the logical screen is the picture itself, and the window is the 1920x1440
    // enlargement centred from x = 320 to 2240. It needs no inset.
    const ScreenScale scale(ScaleRequest{0, true, kArea}, CSize(2560, 1440));
    EXPECT_TRUE(scale.Windowed());
    EXPECT_EQ(scale.LogicalScreen(), kArea);
    const auto window = scale.Place(CRect(0, 0, 640, 480));
    EXPECT_EQ(window.physical, CRect(320, 0, 2240, 1440));
    EXPECT_EQ(window.inset, CPoint(0, 0));
}

TEST(ScreenScale, MousePositionsAreDividedBackFloorwards)
{
    const ScreenScale scale(ScaleRequest{0, false, kArea}, CSize(2560, 1440)); // 3 x, 2 px margin left
    const auto window = scale.Place(CRect(CPoint(0, 0), scale.LogicalScreen()));
    ASSERT_EQ(window.inset, CPoint(2, 0));
    EXPECT_EQ(scale.ToLogical(window, CPoint(2, 0)), CPoint(0, 0));
    EXPECT_EQ(scale.ToLogical(window, CPoint(4, 2)), CPoint(0, 0));
    EXPECT_EQ(scale.ToLogical(window, CPoint(5, 3)), CPoint(1, 1));
    // The physical x of 0 is 2 px left of the inset, and -2/3 floors to -1 where truncation would
    // give 0. So the margin never maps onto pixel 0.
    EXPECT_EQ(scale.ToLogical(window, CPoint(0, 0)), CPoint(-1, 0)) << "the margin is outside the picture";
    // The round trip holds at the origin, at x 106 where the centred area starts, and at (851,
    // 479).
    for (const CPoint p : {CPoint(0, 0), CPoint(106, 0), CPoint(851, 479)})
        EXPECT_EQ(scale.ToLogical(window, scale.ToPhysical(window, p)), p);
}

// A width x height picture whose every pixel differs, enlarged into a target with a margin.
class ScaleRectTest : public ::testing::TestWithParam<int> {
protected:
    static constexpr int kW = 7, kH = 5;
    // x and y sit in separate bytes, so every pixel differs, and the 0x40 low byte keeps each one
    // apart from black (0).
    static std::uint32_t Pixel(int x, int y) { return 0x010000u * (x + 1) + 0x000100u * (y + 1) + 0x40; }
    void SetUp() override
    {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                m_Picture.push_back(Pixel(x, y));
        const int f = GetParam();
        // The target has 3 spare columns and 2 spare rows beyond the enlarged picture, so with
        // inset (2, 1) there is margin on every side. At 2 x it is 17x12 with pitch 22, so rows
        // must be stepped by pitch.
        m_Target.width = kW * f + 3;
        m_Target.height = kH * f + 2;
        m_Target.pitch = m_Target.width + 5;
        // Pixels no call writes keep a value that is neither black nor any picture pixel.
        m_Pixels.assign(static_cast<std::size_t>(m_Target.pitch) * m_Target.height, kUntouched);
        m_Target.pixels = m_Pixels.data();
    }
    std::uint32_t At(int x, int y) const { return m_Pixels[static_cast<std::size_t>(y) * m_Target.pitch + x]; }

    static constexpr std::uint32_t kUntouched = 0xABCDEF;
    const CPoint m_Inset{2, 1};
    std::vector<std::uint32_t> m_Picture;
    std::vector<std::uint32_t> m_Pixels;
    PixelTarget m_Target;
};

TEST_P(ScaleRectTest, EveryPixelBecomesASquareAndTheMarginsTurnBlack)
{
    const int f = GetParam();
    const CRect written = ScaleRect(m_Picture.data(), kW, kH, CRect(0, 0, kW, kH), f, m_Inset, m_Target);
    EXPECT_EQ(written, CRect(0, 0, m_Target.width, m_Target.height));
    for (int y = 0; y < m_Target.height; ++y)
        for (int x = 0; x < m_Target.width; ++x) {
            // At 2 x, target (5, 3) is (3, 2) past the inset, which is picture pixel (1, 1).
            const int px = x - m_Inset.x, py = y - m_Inset.y;
            const bool inside = px >= 0 && py >= 0 && px < kW * f && py < kH * f;
            ASSERT_EQ(At(x, y), inside ? Pixel(px / f, py / f) : 0u) << x << "," << y << " at " << f << " x";
        }
}

TEST_P(ScaleRectTest, OnlyTheChangedSquaresAreWritten)
{
    const int f = GetParam();
    const CRect changed(2, 1, 4, 3);
    const CRect written = ScaleRect(m_Picture.data(), kW, kH, changed, f, m_Inset, m_Target);
    // Picture columns 2 to 4 and rows 1 to 3 become squares offset by the inset. At 3 x that is
    // (8, 4, 14, 10).
    const CRect squares(m_Inset.x + f * 2, m_Inset.y + f * 1, m_Inset.x + f * 4, m_Inset.y + f * 3);
    EXPECT_EQ(written, squares);
    for (int y = 0; y < m_Target.height; ++y)
        for (int x = 0; x < m_Target.width; ++x) {
            const bool in = squares.PtInRect(CPoint(x, y));
            ASSERT_EQ(At(x, y), in ? Pixel((x - m_Inset.x) / f, (y - m_Inset.y) / f) : kUntouched) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaleRectTest, ::testing::Values(1, 2, 3, 4, 5, 8));

TEST(ScaleRect, ASmallerTargetGetsOnlyTheSquaresThatFitIt)
{
    std::vector<std::uint32_t> picture(4 * 4, 0x112233);
    std::vector<std::uint32_t> pixels(5 * 5, 7);
    const PixelTarget target{pixels.data(), 5, 5, 5};
    // The 8x8 enlargement is clipped to the 5x5 target. Target pixel (3, 3) falls in the whole
    // square of picture pixel (1, 1), while (4, 4) starts a square that does not fit.
    const CRect written = ScaleRect(picture.data(), 4, 4, CRect(0, 0, 4, 4), 2, CPoint(0, 0), target);
    EXPECT_EQ(written, CRect(0, 0, 5, 5));
    EXPECT_EQ(pixels[3 * 5 + 3], 0x112233u);
    EXPECT_EQ(pixels[4 * 5 + 4], 0u) << "half a square is not drawn: black";
    // A changed rectangle wholly outside the 4x4 picture writes nothing.
    EXPECT_TRUE(ScaleRect(picture.data(), 4, 4, CRect(9, 9, 12, 12), 2, CPoint(0, 0), target).IsRectEmpty());
}

} // namespace
