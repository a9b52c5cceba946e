// The three behaviours as transition tables: each row starts a button in a state, sends one mouse event
// and checks the state, the result, what was drawn and whether the click sound started.
#include <gtest/gtest.h>

#include <optional>

#include "sound/tWavePlayer.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/wait_until.h"
#include "tests/fixtures/wav_writer.h"
#include "tests/widgets/recording_look.h"
#include "widgets/tPressButton.h"
#include "widgets/tPushButton.h"
#include "widgets/tToggleButton.h"

namespace {

using Drawn = std::vector<std::string>;

enum class Event { Down, Up, Move };

// The button's rectangle as left, top, right, bottom; the hit test takes the left and top edges
// and leaves the right and bottom ones out, so x runs from 10 to 109 and y from 20 to 69.
const CRect kArea(10, 20, 110, 70);
const CPoint kInside(50, 40);
const CPoint kOutside(200, 200);
// These points probe that edge rule: (10, 20) and (109, 69) are the first and last pixels inside,
// while x = 110 or y = 70 is already outside.
const CPoint kTopLeft(10, 20);      // inside
const CPoint kRightEdge(110, 40);   // outside
const CPoint kBottomEdge(50, 70);   // outside
const CPoint kBottomRight(109, 69); // inside

// One transition: the button starts in state from with the given visibility, gets one event at
// point, and must end in state to.
struct Row {
    const char* what;
    int from;
    bool visible;
    Event event;
    CPoint point;
    int to;
    // An empty value here also matches a handler that returns void, because Send then gives
    // std::nullopt.
    std::optional<BOOL> result; // for events that return one
    // The names of the looks drawn during the event, in order; empty when nothing was drawn.
    Drawn drawn;
    // Whether the click sound is playing right after the event; it defaults to false so rows with
    // no sound can leave it out.
    bool sound = false;
};

// A click sound that can be watched: a real player on SDL's dummy output, long enough to be sounding.
class ClickSound {
public:
    // Members are built in declaration order, so the audio driver is set and the scratch folder
    // exists before the path is formed and the player is made.
    ClickSound()
        : m_Driver("SDL_AUDIODRIVER", "dummy")
        , m_Path(m_Dir / "click.wav")
    {
        fixtures::WriteFile(m_Path, fixtures::PcmWav(fixtures::WavFormat{}, fixtures::CountingSamples16(8000)));
        // A failed load is reported here without stopping the test.
        EXPECT_TRUE(m_Player.Load(m_Path.c_str()));
    }
    // Free runs in the body, before any member is destroyed, so the player lets go of the sound
    // while the scratch folder and the driver setting are still in place.
    ~ClickSound() { m_Player.Free(); }
    tWavePlayer* Player() { return &m_Player; }
    bool Sounding() { return m_Player.IsPlaying(); }
    void Silence() { m_Player.Stop(); }

private:
    // Declared first so it is built first and undone last, around the whole life of the player.
    fixtures::ScopedEnv m_Driver;
    fixtures::ScratchDir m_Dir;
    std::string m_Path;
    tWavePlayer m_Player;
};

// Sends one event and returns the handler's result, or std::nullopt when that handler returns void
// or the event is a move.
template <class Behaviour>
std::optional<BOOL> Send(RecordingButton<Behaviour>& button, Event event, CPoint point)
{
    switch (event) {
    case Event::Down:
        // Chosen at compile time for each behaviour: the push button's down handler returns
        // nothing, while the press and toggle ones report a BOOL, as their tables show.
        if constexpr (std::is_same_v<decltype(button.OnLButtonDown(point)), void>) {
            button.OnLButtonDown(point);
            return std::nullopt;
        } else {
            return button.OnLButtonDown(point);
        }
    case Event::Up:
        // Likewise for the up handler: the push button reports a click, and the press and toggle
        // buttons return nothing.
        if constexpr (std::is_same_v<decltype(button.OnLButtonUp(point)), void>) {
            button.OnLButtonUp(point);
            return std::nullopt;
        } else {
            return button.OnLButtonUp(point);
        }
    case Event::Move: button.OnMouseMove(point); return std::nullopt;
    }
    // Reached only by a value outside the three enumerators; it keeps every path returning a
    // value.
    return std::nullopt;
}

// Runs each row on a fresh button so no state carries over from one row to the next, while one
// click sound serves all of them.
template <class Behaviour>
void RunTable(const std::vector<Row>& rows)
{
    ClickSound sound;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecordingButton<Behaviour> button;
        button.SetRect(kArea);
        // FALSE so that setting the start state records no drawing, and only the event's drawing
        // reaches the check.
        button.SetState(row.from, FALSE);
        // Set after the state; showing only stores the flag, so it draws nothing either.
        button.SetVisible(row.visible ? TRUE : FALSE);
        button.AttachClickSound(sound.Player());
        // Stopping the sound before each event makes Sounding report only what this row's event
        // started.
        sound.Silence();
        const std::optional<BOOL> result = Send(button, row.event, row.point);
        // The four checks are independent, so a bad row reports each mismatch under its own trace.
        EXPECT_EQ(button.GetState(), row.to);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(button.TakeDrawn(), row.drawn);
        EXPECT_EQ(sound.Sounding(), row.sound);
    }
}

// One-letter states keep the table rows short and aligned.
constexpr int N = STATE_NORMAL, P = STATE_PRESSED, D = STATE_DISABLED, H = STATE_HOVER;
constexpr Event Down = Event::Down, Up = Event::Up, Move = Event::Move;

// A push button reports a click only on a release inside while pressed; a press on a pressed
// button changes no state and so draws nothing, but it still starts the sound.
TEST(PushButton, TransitionTable)
{
    // A release outside leaves a pressed button pressed; only a later move out of the area ends
    // the press.
    const std::vector<Row> rows = {
        // moves
        {"normal, move inside: hover", N, true, Move, kInside, H, {}, {"hover"}},
        {"normal, move onto top-left corner: hover", N, true, Move, kTopLeft, H, {}, {"hover"}},
        {"normal, move onto right edge: stays", N, true, Move, kRightEdge, N, {}, {}},
        {"normal, move outside: stays", N, true, Move, kOutside, N, {}, {}},
        {"hover, move outside: normal", H, true, Move, kOutside, N, {}, {"normal"}},
        {"hover, move onto bottom edge: normal", H, true, Move, kBottomEdge, N, {}, {"normal"}},
        {"hover, move inside: stays, no draw", H, true, Move, kInside, H, {}, {}},
        {"pressed, move outside: normal (press abandoned)", P, true, Move, kOutside, N, {}, {"normal"}},
        {"pressed, move inside: stays", P, true, Move, kBottomRight, P, {}, {}},
        // presses
        {"normal, down inside: pressed + sound", N, true, Down, kInside, P, {}, {"pressed"}, true},
        {"hover, down inside: pressed + sound", H, true, Down, kTopLeft, P, {}, {"pressed"}, true},
        {"pressed, down inside: no draw, sound again", P, true, Down, kInside, P, {}, {}, true},
        {"hover, down on right edge: nothing", H, true, Down, kRightEdge, H, {}, {}},
        {"normal, down outside: nothing", N, true, Down, kOutside, N, {}, {}},
        // releases
        {"pressed, up inside: click, hover", P, true, Up, kInside, H, TRUE, {"hover"}},
        {"pressed, up at bottom-right corner: click", P, true, Up, kBottomRight, H, TRUE, {"hover"}},
        {"hover, up inside: no click", H, true, Up, kInside, H, FALSE, {}},
        {"normal, up inside (pressed elsewhere): hover, no click", N, true, Up, kInside, H, FALSE, {"hover"}},
        {"pressed, up outside: unchanged, no click", P, true, Up, kOutside, P, FALSE, {}},
        {"pressed, up on bottom edge: unchanged", P, true, Up, kBottomEdge, P, FALSE, {}},
        {"normal, up outside: unchanged", N, true, Up, kOutside, N, FALSE, {}},
        // disabled takes nothing
        {"disabled, move inside", D, true, Move, kInside, D, {}, {}},
        {"disabled, down inside", D, true, Down, kInside, D, {}, {}},
        {"disabled, up inside", D, true, Up, kInside, D, FALSE, {}},
        // hidden takes nothing and keeps its state
        {"hidden hover, move outside", H, false, Move, kOutside, H, {}, {}},
        {"hidden normal, move inside", N, false, Move, kInside, N, {}, {}},
        {"hidden normal, down inside", N, false, Down, kInside, N, {}, {}},
        {"hidden pressed, up inside", P, false, Up, kInside, P, FALSE, {}},
        {"hidden pressed, move outside", P, false, Move, kOutside, P, {}, {}},
    };
    RunTable<tPushButton>(rows);
}

TEST(PressButton, TransitionTable)
{
    // A press button reports on the press instead: a hit down returns TRUE and starts the sound,
    // and the release only moves the button to hover.
    const std::vector<Row> rows = {
        {"normal, down inside: reported, pressed + sound", N, true, Down, kInside, P, TRUE, {"pressed"}, true},
        {"pressed, down inside: reported, no draw, sound", P, true, Down, kInside, P, TRUE, {}, true},
        {"hover, down outside: not reported", H, true, Down, kOutside, H, FALSE, {}},
        {"disabled, down inside: not reported", D, true, Down, kInside, D, FALSE, {}},
        {"hidden, down inside: not reported", N, false, Down, kInside, N, FALSE, {}},
        {"pressed, up inside: hover", P, true, Up, kInside, H, {}, {"hover"}},
        {"normal, up inside: hover", N, true, Up, kInside, H, {}, {"hover"}},
        {"pressed, up outside: unchanged", P, true, Up, kOutside, P, {}, {}},
        {"disabled, up inside: unchanged", D, true, Up, kInside, D, {}, {}},
        {"hidden pressed, up inside: unchanged", P, false, Up, kInside, P, {}, {}},
        {"normal, move inside: hover", N, true, Move, kInside, H, {}, {"hover"}},
        {"hover, move outside: normal", H, true, Move, kOutside, N, {}, {"normal"}},
        {"pressed, move outside: normal", P, true, Move, kOutside, N, {}, {"normal"}},
        {"disabled, move inside: unchanged", D, true, Move, kInside, D, {}, {}},
    };
    RunTable<tPressButton>(rows);
}

TEST(ToggleButton, TransitionTable)
{
    // A toggle button flips on each hit press: hover goes to pressed, pressed goes back to hover,
    // and normal goes to hover; moves never switch a pressed button off.
    const std::vector<Row> rows = {
        {"hover, down inside: switched on + sound", H, true, Down, kInside, P, TRUE, {"pressed"}, true},
        {"pressed, down inside: switched off to hover", P, true, Down, kInside, H, TRUE, {"hover"}, true},
        {"normal, down inside: hover", N, true, Down, kInside, H, TRUE, {"hover"}, true},
        {"hover, down outside: nothing", H, true, Down, kOutside, H, FALSE, {}},
        {"disabled, down inside: nothing", D, true, Down, kInside, D, FALSE, {}},
        {"hidden hover, down inside: nothing", H, false, Down, kInside, H, FALSE, {}},
        {"pressed, up inside: nothing", P, true, Up, kInside, P, {}, {}},
        {"hover, up inside: nothing", H, true, Up, kInside, H, {}, {}},
        {"hover, move outside: normal", H, true, Move, kOutside, N, {}, {"normal"}},
        {"normal, move inside: hover", N, true, Move, kInside, H, {}, {"hover"}},
        {"hover, move inside: stays", H, true, Move, kInside, H, {}, {}},
        {"pressed, move outside: stays on", P, true, Move, kOutside, P, {}, {}},
        {"pressed, move inside: stays on", P, true, Move, kInside, P, {}, {}},
        {"disabled, move inside: unchanged", D, true, Move, kInside, D, {}, {}},
        {"hidden normal, move inside: unchanged", N, false, Move, kInside, N, {}, {}},
    };
    RunTable<tToggleButton>(rows);
}

// Sequences of events on one push button: state after each step, and what it reported.
TEST(PushButton, Sequences)
{
    // One event of a sequence, with the state and result expected right after it.
    struct Step {
        Event event;
        CPoint point;
        int state;
        std::optional<BOOL> result;
    };
    struct Sequence {
        const char* what;
        std::vector<Step> steps;
    };
    const std::vector<Sequence> sequences = {
        {"press, move out, move back, release: no click",
         {{Move, kInside, H, {}},
          {Down, kInside, P, {}},
          {Move, kOutside, N, {}},
          {Move, kInside, H, {}},
          {Up, kInside, H, FALSE}}},
        {"press and release without a move: click", {{Down, kInside, P, {}}, {Up, kInside, H, TRUE}}},
        {"press, release outside, come back, release: no click",
         {{Down, kInside, P, {}},
          {Up, kOutside, P, FALSE},
          {Move, kOutside, N, {}},
          {Move, kInside, H, {}},
          {Up, kInside, H, FALSE}}},
        {"press, move within, release: click",
         {{Down, kTopLeft, P, {}}, {Move, kBottomRight, P, {}}, {Up, kBottomRight, H, TRUE}}},
        {"two clicks in a row",
         {{Down, kInside, P, {}}, {Up, kInside, H, TRUE}, {Down, kInside, P, {}}, {Up, kInside, H, TRUE}}},
    };
    // No click sound is attached here; each sequence starts a fresh button in its starting state,
    // with no SetState.
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.what);
        RecordingButton<tPushButton> button;
        button.SetRect(kArea);
        button.SetVisible(TRUE);
        int index = 0;
        for (const Step& step : sequence.steps) {
            // Labels a failure with the step's index, counted from 0.
            SCOPED_TRACE(index++);
            EXPECT_EQ(Send(button, step.event, step.point), step.result);
            EXPECT_EQ(button.GetState(), step.state);
        }
    }
}

// While hidden, the button ignores every event, so the hover it had when it was hidden survives a
// move outside and a press and release.
TEST(PushButton, AButtonHiddenInHoverKeepsItAndDrawsItWhenShownAgain)
{
    RecordingButton<tPushButton> button;
    button.SetRect(kArea);
    button.SetVisible(TRUE);
    button.OnMouseMove(kInside);
    button.SetVisible(FALSE);
    button.OnMouseMove(kOutside);
    button.OnLButtonDown(kInside);
    EXPECT_FALSE(button.OnLButtonUp(kInside));
    EXPECT_EQ(button.GetState(), STATE_HOVER);
    // The only drawing is the hover from the first move, made while the button was visible; the
    // hidden events added none.
    EXPECT_EQ(button.TakeDrawn(), Drawn{"hover"});
    button.SetVisible(TRUE);
    EXPECT_EQ(button.TakeDrawn(), Drawn{}) << "showing draws nothing by itself";
    // After showing, the owner must ask for a draw to bring the held hover back on screen.
    button.DrawState();
    EXPECT_EQ(button.TakeDrawn(), Drawn{"hover"});
    button.OnMouseMove(kOutside);
    EXPECT_EQ(button.GetState(), STATE_NORMAL);
    EXPECT_EQ(button.TakeDrawn(), Drawn{"normal"});
}

TEST(PushButton, APressOnAPressedButtonRestartsTheClickSound)
{
    ClickSound sound;
    RecordingButton<tPushButton> button;
    button.SetRect(kArea);
    button.SetVisible(TRUE);
    button.AttachClickSound(sound.Player());
    button.OnLButtonDown(kInside);
    ASSERT_TRUE(sound.Sounding());
    // Waits until the sound has played at least 10 percent, so a restart can be told apart from a
    // sound that simply kept playing from its start.
    ASSERT_TRUE(fixtures::WaitUntil([&] { return sound.Player()->GetPositionPercent() >= 10; }));
    // A second press keeps the state pressed, but it restarts the sound, so the position drops
    // back below 10 percent.
    button.OnLButtonDown(kInside);
    EXPECT_EQ(button.GetState(), STATE_PRESSED);
    EXPECT_TRUE(sound.Sounding());
    EXPECT_LT(sound.Player()->GetPositionPercent(), 10u) << "the sound started again from its beginning";
}

} // namespace
