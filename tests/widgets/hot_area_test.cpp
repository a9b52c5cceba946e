// tHotArea: initial values, hit testing, drawing by state, visibility.
#include <gtest/gtest.h>

#include "tests/widgets/recording_look.h"
#include "widgets/tPushButton.h"

namespace {

using Drawn = std::vector<std::string>;

// A bare look starts hidden and normal over a 100-by-100 area at the origin, and its four states
// are fixed at 0 through 3.
TEST(HotArea, StartsHiddenNormalWithTheDefaultArea)
{
    RecordingLook area;
    EXPECT_FALSE(area.IsVisible());
    EXPECT_EQ(area.GetState(), STATE_NORMAL);
    EXPECT_EQ(area.Rect(), CRect(0, 0, 100, 100));
    EXPECT_EQ(tHotArea::STATE_NORMAL, 0);
    EXPECT_EQ(tHotArea::STATE_PRESSED, 1);
    EXPECT_EQ(tHotArea::STATE_DISABLED, 2);
    EXPECT_EQ(tHotArea::STATE_HOVER, 3);
}

// Right and bottom are exclusive: (109, 69) is inside, while x = 110 or y = 70 is out, as are
// points beyond the left or top edge.
TEST(HotArea, HitTestTakesLeftAndTopEdgesAndLeavesRightAndBottomOut)
{
    RecordingLook area;
    area.SetRect(CRect(10, 20, 110, 70));
    struct Case {
        CPoint point;
        BOOL inside;
    };
    const Case cases[] = {
        {{10, 20}, TRUE}, {{109, 69}, TRUE}, {{50, 40}, TRUE},   {{110, 40}, FALSE}, {{50, 70}, FALSE},
        {{9, 40}, FALSE}, {{50, 19}, FALSE}, {{110, 70}, FALSE}, {{-5, -5}, FALSE},
    };
    // Checked before showing, with a point that lies inside once the area is visible.
    EXPECT_FALSE(area.HitTest(CPoint(50, 40))) << "a hidden area is never hit";
    area.SetVisible(TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
        EXPECT_EQ(area.HitTest(c.point), c.inside);
    }
}

// States 7 and -1 match no look, so even a visible area draws nothing for them.
TEST(HotArea, DrawStateCallsTheLookOfTheCurrentStateWhenVisible)
{
    RecordingLook area;
    struct Case {
        int state;
        Drawn drawn;
    };
    const Case cases[] = {
        {STATE_NORMAL, {"normal"}},
        {STATE_PRESSED, {"pressed"}},
        {STATE_DISABLED, {"disabled"}},
        {STATE_HOVER, {"hover"}},
        {7, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Each case is first drawn hidden, which must record nothing, then shown and drawn again.
        area.SetVisible(FALSE);
        area.SetState(c.state, FALSE);
        area.DrawState();
        EXPECT_EQ(area.TakeDrawn(), Drawn{}) << "hidden: nothing";
        area.SetVisible(TRUE);
        area.DrawState();
        EXPECT_EQ(area.TakeDrawn(), c.drawn);
    }
}

// SetState draws only when its second argument is TRUE, the state really changes and the area is
// visible; in every case it stores the state.
TEST(HotArea, SetStateDrawsOnlyAChangeAndOnlyWhenAsked)
{
    RecordingLook area;
    area.SetVisible(TRUE);
    area.SetState(STATE_NORMAL, TRUE);
    EXPECT_EQ(area.TakeDrawn(), Drawn{}) << "the same state draws nothing";
    area.SetState(STATE_HOVER, FALSE);
    EXPECT_EQ(area.GetState(), STATE_HOVER);
    EXPECT_EQ(area.TakeDrawn(), Drawn{});
    area.SetState(STATE_PRESSED, TRUE);
    EXPECT_EQ(area.TakeDrawn(), Drawn{"pressed"});
    area.SetState(STATE_PRESSED, TRUE);
    EXPECT_EQ(area.TakeDrawn(), Drawn{});
    area.SetVisible(FALSE);
    area.SetState(STATE_DISABLED, TRUE);
    EXPECT_EQ(area.GetState(), STATE_DISABLED);
    EXPECT_EQ(area.TakeDrawn(), Drawn{}) << "hidden areas change state without drawing";
}

// Toggling visibility records no drawing, even while a hover state is held.
TEST(HotArea, ShowingAndHidingOnlyStoreTheFlag)
{
    RecordingLook area;
    area.SetState(STATE_HOVER, FALSE);
    area.SetVisible(TRUE);
    area.SetVisible(FALSE);
    area.SetVisible(TRUE);
    EXPECT_EQ(area.TakeDrawn(), Drawn{});
    EXPECT_TRUE(area.IsVisible());
}

// The behaviour and the look reach tHotArea through a virtual base, so both casts land on one
// object, and the behaviour's state change draws through the look.
TEST(HotArea, ABehaviourAndALookShareOneAreaThroughTheVirtualBase)
{
    RecordingButton<tPushButton> button;
    tHotArea& asBehaviour = static_cast<tPushButton&>(button);
    tHotArea& asLook = static_cast<RecordingLook&>(button);
    EXPECT_EQ(&asBehaviour, &asLook);
    button.SetRect(CRect(0, 0, 10, 10));
    button.SetVisible(TRUE);
    button.OnMouseMove(CPoint(5, 5)); // the behaviour's change draws through the look
    EXPECT_EQ(button.TakeDrawn(), Drawn{"hover"});
    EXPECT_EQ(asLook.GetState(), STATE_HOVER);
}

} // namespace
