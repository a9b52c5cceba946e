// tImageButton: the frames of a three-frame strip drawn on real pixels for each state the push behaviour
// enters, the slicing of strips whose width is not a multiple of 3, a strip that failed to load, drawing
// without a surface, hidden buttons, and the area against the drawing position.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/fixtures/bmp_writer.h"
#include "tests/fixtures/diag_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "toolkit/gdi/cdc.h"
#include "widgets/tImageButton.h"

namespace {

constexpr COLORREF kBackground = RGB(1, 2, 3); // in neither the strip's palette nor the blank picture

// Every column and row of a strip has its own colour mix, so a frame taken one column off, or from the
// wrong place, does not match.
std::uint8_t StripIndex(int x, int y) { return static_cast<std::uint8_t>(7 * x + 3 * y); }

COLORREF StripColour(int x, int y)
{
    const fixtures::BmpColor c = fixtures::DistinctPalette()[StripIndex(x, y)];
    return RGB(c.red, c.green, c.blue);
}

// The blank picture every tDib starts with: a grey ramp down its 16 rows, the same across.
COLORREF BlankColour(int, int y) { return RGB(16 * y, 16 * y, 16 * y); }

// A strip of width x height written to a scratch folder.
class StripFile {
public:
    StripFile(int width, int height)
        : m_Path(m_Dir / "Strip.bmp")
    {
        std::vector<std::uint8_t> indices;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                indices.push_back(StripIndex(x, y));
        EXPECT_TRUE(fixtures::WriteBmp8(m_Path, width, height, fixtures::DistinctPalette(), indices));
    }
    const char* Path() const { return m_Path.c_str(); }

private:
    fixtures::ScratchDir m_Dir;
    std::string m_Path;
};

// A memory DC whose origin sits where the main window puts the menu picture's corner.
class Surface {
public:
    static constexpr int kWidth = 720, kHeight = 520;
    static constexpr int kOriginX = 40, kOriginY = 20;

    Surface()
    {
        m_DC.CreateCompatibleDC(nullptr);
        m_Bitmap.CreateCompatibleBitmap(&m_DC, kWidth, kHeight);
        m_DC.SelectObject(&m_Bitmap);
        m_DC.SetViewportOrg(kOriginX, kOriginY);
        Clear();
    }
    CDC* DC() { return &m_DC; }
    void Clear() { m_DC.FillSolidRect(-kOriginX, -kOriginY, kWidth, kHeight, kBackground); }
    // The pixel at (x, y) in the owner's coordinates.
    COLORREF At(int x, int y) const
    {
        return toolkit::gdi::ColorFromPixel(m_Bitmap.GetSurface()->At(x + kOriginX, y + kOriginY));
    }

    // Empty when the surface shows `frame` (pixel (dx, dy) = colour(frameLeft + dx, dy)) in `rect` and
    // the background everywhere else; otherwise the first pixel that differs.
    template <class Colour>
    std::string Shows(const CRect& rect, int frameLeft, Colour colour) const
    {
        for (int y = -kOriginY; y < kHeight - kOriginY; ++y) {
            for (int x = -kOriginX; x < kWidth - kOriginX; ++x) {
                const bool inside = rect.PtInRect(CPoint(x, y));
                const COLORREF expected = inside ? colour(frameLeft + x - rect.left, y - rect.top) : kBackground;
                if (At(x, y) != expected)
                    return Describe(x, y, expected);
            }
        }
        return {};
    }
    // Empty when nothing but the background is on the surface.
    std::string Blank() const { return Shows(CRect(), 0, StripColour); }

private:
    std::string Describe(int x, int y, COLORREF expected) const
    {
        char text[120];
        std::snprintf(text, sizeof text, "pixel (%d, %d) is %06X, expected %06X", x, y, static_cast<unsigned>(At(x, y)),
                      static_cast<unsigned>(expected));
        return text;
    }

    CDC m_DC;
    CBitmap m_Bitmap;
};

// Reaches the look's picture and the shared area, which the system keeps to itself.
class InspectedButton : public tImageButton {
public:
    CRect Area() const { return m_Rect; }
    CPoint Position() const { return m_Position; }
    CRect SrcRect() const { return m_Image.GetSrcRect(); }
    CRect DstRect() const { return m_Image.GetDstRect(); }
};

// The owner's set-up: load, place, show.
void LoadPlaceShow(InspectedButton& button, const char* path, CPoint position)
{
    button.Load(path);
    button.SetPosition(position);
    button.SetVisible(TRUE);
}

enum class Event { Move, Down, Up, Disable };

struct Step {
    const char* what;
    Event event;
    bool inside;
    int state;
    int frame; // 0, 1 or 2: the frame the surface shows afterwards; -1: nothing drawn
};

// One path through the push behaviour: each event redraws the button at once through its look.
const std::vector<Step> kPath = {
    {"pointer moves in: hover", Event::Move, true, STATE_HOVER, 1},
    {"moving inside draws nothing", Event::Move, true, STATE_HOVER, -1},
    {"press: pressed", Event::Down, true, STATE_PRESSED, 2},
    {"release inside: hover", Event::Up, true, STATE_HOVER, 1},
    {"press again", Event::Down, true, STATE_PRESSED, 2},
    {"pointer leaves while pressed: normal", Event::Move, false, STATE_NORMAL, 0},
    {"release outside draws nothing", Event::Up, false, STATE_NORMAL, -1},
    {"disabled shows the normal frame", Event::Disable, true, STATE_DISABLED, 0},
    {"a disabled button takes no move", Event::Move, true, STATE_DISABLED, -1},
};

TEST(ImageButton, EachStateOfThePushBehaviourDrawsItsFrameAtTheButtonsPosition)
{
    struct Case {
        const char* what;
        int stripWidth, stripHeight;
        CPoint position;
        int frameWidth;
        int frameLeft[3];
    };
    const Case cases[] = {
        {"300-pixel strip (Quit's place)", 300, 40, {548, 363}, 100, {0, 100, 200}},
        {"101-pixel strip: columns 66 and 100 never shown", 101, 24, {254, 305}, 33, {0, 33, 67}},
        {"strip at the corner of the picture", 30, 7, {0, 0}, 10, {0, 10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StripFile strip(c.stripWidth, c.stripHeight);
        Surface surface;
        InspectedButton button;
        LoadPlaceShow(button, strip.Path(), c.position);
        const CRect frameRect(c.position, CSize(c.frameWidth, c.stripHeight));
        ASSERT_EQ(button.Area(), frameRect);

        const CPoint in(c.position.x + c.frameWidth - 1, c.position.y + c.stripHeight - 1);
        const CPoint out(c.position.x + c.frameWidth, c.position.y);
        for (const Step& step : kPath) {
            SCOPED_TRACE(step.what);
            surface.Clear();
            button.SetDC(surface.DC());
            const CPoint point = step.inside ? in : out;
            BOOL clicked = FALSE;
            switch (step.event) {
            case Event::Move: button.OnMouseMove(point); break;
            case Event::Down: button.OnLButtonDown(point); break;
            case Event::Up: clicked = button.OnLButtonUp(point); break;
            case Event::Disable: button.SetState(STATE_DISABLED, TRUE); break;
            }
            button.SetDC(nullptr);
            EXPECT_EQ(button.GetState(), step.state);
            EXPECT_EQ(clicked, step.event == Event::Up && step.inside);
            if (step.frame < 0)
                EXPECT_EQ(surface.Blank(), "");
            else
                EXPECT_EQ(surface.Shows(frameRect, c.frameLeft[step.frame], StripColour), "");
        }

        // A paint draws the current state the same way.
        for (int frame : {0, 1, 2}) {
            static constexpr int kStateOfFrame[] = {STATE_NORMAL, STATE_HOVER, STATE_PRESSED};
            SCOPED_TRACE(frame);
            button.SetState(kStateOfFrame[frame], FALSE);
            surface.Clear();
            button.SetDC(surface.DC());
            button.DrawState();
            EXPECT_EQ(surface.Shows(frameRect, c.frameLeft[frame], StripColour), "");
        }
    }
}

TEST(ImageButton, AStripThatFailsToLoadLeavesTheBlankPictureAsAFiveBySixteenButton)
{
    fixtures::ScratchDir dir;
    const std::string missing = dir / "Missing.bmp";
    fixtures::DiagCapture diag; // no message box is shown
    Surface surface;
    InspectedButton button;
    LoadPlaceShow(button, missing.c_str(), CPoint(100, 50));
    EXPECT_EQ(diag.Events(),
              std::vector<fixtures::DiagEvent>{fixtures::BoxText("Failed to open file " + missing + "\n")});
    EXPECT_EQ(button.Area(), CRect(100, 50, 105, 66));

    button.SetDC(surface.DC());
    button.OnMouseMove(CPoint(104, 65));
    EXPECT_EQ(button.GetState(), STATE_HOVER);
    EXPECT_EQ(surface.Shows(CRect(100, 50, 105, 66), 5, BlankColour), "");
    EXPECT_EQ(button.SrcRect(), CRect(5, 0, 10, 16));
    surface.Clear();
    button.OnLButtonDown(CPoint(105, 60)); // just right of the area
    EXPECT_EQ(button.GetState(), STATE_HOVER);
    EXPECT_EQ(surface.Blank(), "");

    // A strip that loaded keeps its picture when a later load fails.
    StripFile strip(60, 10);
    button.Load(strip.Path());
    button.SetPosition(CPoint(100, 50));
    button.Load(missing.c_str());
    EXPECT_EQ(button.Area(), CRect(0, 0, 20, 10));
    button.SetState(STATE_PRESSED, FALSE);
    surface.Clear();
    button.DrawState();
    EXPECT_EQ(surface.Shows(CRect(100, 50, 120, 60), 40, StripColour), "");
}

TEST(ImageButton, WithoutASurfaceStateChangesAreRecordedAndTheRectanglesSetButNothingIsDrawn)
{
    StripFile strip(300, 40);
    Surface surface; // exists, but is never attached
    InspectedButton button;
    LoadPlaceShow(button, strip.Path(), CPoint(254, 305));
    const CRect dst(254, 305, 354, 345);
    struct Case {
        Event event;
        CPoint point;
        int state;
        CRect src;
    };
    const Case cases[] = {
        {Event::Move, {300, 320}, STATE_HOVER, {100, 0, 200, 40}},
        {Event::Down, {300, 320}, STATE_PRESSED, {200, 0, 300, 40}},
        {Event::Move, {10, 10}, STATE_NORMAL, {0, 0, 100, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        if (c.event == Event::Move)
            button.OnMouseMove(c.point);
        else
            button.OnLButtonDown(c.point);
        EXPECT_EQ(button.GetState(), c.state);
        EXPECT_EQ(button.SrcRect(), c.src);
        EXPECT_EQ(button.DstRect(), dst);
    }
    EXPECT_EQ(surface.Blank(), "");
}

TEST(ImageButton, AHiddenButtonDrawsNothingAlsoOnDrawState)
{
    StripFile strip(90, 12);
    Surface surface;
    InspectedButton button;
    button.Load(strip.Path());
    button.SetPosition(CPoint(20, 30));
    button.SetDC(surface.DC());
    const CRect loaded = button.SrcRect();

    button.DrawState();
    button.SetState(STATE_HOVER, TRUE);
    button.OnMouseMove(CPoint(500, 500));
    button.OnLButtonDown(CPoint(25, 35));
    EXPECT_FALSE(button.OnLButtonUp(CPoint(25, 35)));
    EXPECT_EQ(button.GetState(), STATE_HOVER) << "hidden: the events change nothing";
    button.DrawState();
    EXPECT_EQ(surface.Blank(), "");
    EXPECT_EQ(button.SrcRect(), loaded) << "no frame was even chosen";

    button.SetVisible(TRUE);
    EXPECT_EQ(surface.Blank(), "") << "showing draws nothing by itself";
    button.DrawState();
    EXPECT_EQ(surface.Shows(CRect(20, 30, 50, 42), 30, StripColour), "");
}

TEST(ImageButton, LoadAfterSetPositionPutsTheAreaAtTheOriginButDrawsAtThePosition)
{
    StripFile strip(300, 40);
    Surface surface;
    InspectedButton button;
    button.SetPosition(CPoint(200, 150));
    EXPECT_EQ(button.Area(), CRect(200, 150, 300, 250)) << "the default area moved, size kept";
    button.Load(strip.Path());
    button.SetVisible(TRUE);
    EXPECT_EQ(button.Area(), CRect(0, 0, 100, 40));
    EXPECT_EQ(button.Position(), CPoint(200, 150));

    button.SetDC(surface.DC());
    button.OnMouseMove(CPoint(220, 160)); // where the button shows, outside its area
    EXPECT_EQ(button.GetState(), STATE_NORMAL);
    EXPECT_EQ(surface.Blank(), "");
    button.OnMouseMove(CPoint(0, 0)); // inside the area at the origin
    EXPECT_EQ(button.GetState(), STATE_HOVER);
    EXPECT_EQ(surface.Shows(CRect(200, 150, 300, 190), 100, StripColour), "");
}

TEST(ImageButton, StartsHiddenAndHoldsOneAreaForBehaviourAndLook)
{
    InspectedButton button;
    EXPECT_FALSE(button.IsVisible());
    EXPECT_EQ(button.GetState(), STATE_NORMAL);
    EXPECT_EQ(button.Area(), CRect(0, 0, 100, 100));
    EXPECT_EQ(button.Position(), CPoint(0, 0));
    EXPECT_EQ(button.SrcRect(), CRect(0, 0, 16, 16)) << "the blank picture until a load";

    tHotArea& ofBehaviour = static_cast<tPushButton&>(button);
    tHotArea& ofLook = static_cast<tButtonImage&>(button);
    EXPECT_EQ(&ofBehaviour, &ofLook);
    ofLook.SetVisible(TRUE);
    static_cast<tPushButton&>(button).OnMouseMove(CPoint(5, 5));
    EXPECT_EQ(ofLook.GetState(), STATE_HOVER);
    EXPECT_EQ(button.SrcRect(), CRect(5, 0, 10, 16)) << "the behaviour's change drew the look's hover frame";
}

} // namespace
