// The SDL display's wait for events on a real X server (Xvfb): a wake from another thread ends it
// at once, also while the server is stopped and answers nothing (an end signal must be noticed
// then); what the server sends ends it at once too; with nothing to come it lasts its time.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/wait_until.h"
#include "tests/fixtures/xvfb_server.h"
#include "toolkit/platform/sdl_display.h"

// After the toolkit's headers: Xlib's macros (None, KeyPress...) would rename their words.
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;
using toolkit::platform::Event;
using toolkit::platform::EventKind;
using toolkit::platform::NativeWindow;

// The wait's own pace (the game controllers are looked at once a second while none is plugged in)
// would end it after a second at the latest; whatever ends it must do so well before.
constexpr auto kPrompt = std::chrono::milliseconds(500);

// Whether thread `tid` of this process sleeps in poll(), read from /proc: something done before
// the wait sleeps would be found without waiting, and would prove nothing about the wait.
bool SleepsInPoll(pid_t tid)
{
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    if (!(file >> number)) // "running"
        return false;
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

// Runs `act` on a thread of its own as soon as the calling thread sleeps in its wait; the time it
// acted is kept.
class WhileWaiting {
public:
    explicit WhileWaiting(std::function<void()> act)
        : m_Thread([this, waiter = gettid(), act = std::move(act)] {
            if (!fixtures::WaitUntil([waiter] { return SleepsInPoll(waiter); }))
                return;
            m_ActedAt = Clock::now();
            act();
        })
    {}
    // The time it acted, once the thread has ended (none when the wait never slept).
    std::optional<Clock::time_point> ActedAt()
    {
        if (m_Thread.joinable())
            m_Thread.join();
        return m_ActedAt;
    }
    ~WhileWaiting()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    std::optional<Clock::time_point> m_ActedAt;
    std::thread m_Thread;
};

// A shown window of the SDL display on the test's own Xvfb, and the display let go at the end.
class SdlEventWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_Server.Display().empty()) << "Xvfb did not start";
        ASSERT_TRUE(m_Display.Start()) << m_Display.FailureReason();
        m_Window = m_Display.CreateTopLevel("wait", CRect(0, 0, 64, 48), false);
        ASSERT_NE(m_Window, 0u) << m_Display.FailureReason();
        m_Display.ShowTopLevel(m_Window);
        Event e;
        while (m_Display.NextEvent(&e, 0)) {} // what showing it brought
    }
    void TearDown() override
    {
        m_Server.Continue();
        if (m_Window)
            m_Display.DestroyTopLevel(m_Window);
        m_Display.Shutdown();
    }

    fixtures::XvfbServer m_Server;
    fixtures::ScopedEnv m_DisplayName{"DISPLAY", m_Server.Display().c_str()};
    fixtures::ScopedEnv m_Driver{"SDL_VIDEODRIVER", "x11"};
    toolkit::platform::Display& m_Display = toolkit::platform::SdlDesktopDisplay();
    NativeWindow m_Window = 0;
};

TEST_F(SdlEventWaitTest, AnInjectedEventEndsTheWaitWhileTheServerIsStopped)
{
    m_Server.Stop();
    Event injected;
    injected.kind = EventKind::KeyDown;
    injected.virtualKey = 0x41;
    WhileWaiting injector([&] { m_Display.Inject(injected); });
    Event e;
    const bool got = m_Display.NextEvent(&e, 10000);
    const auto ended = Clock::now();
    const auto actedAt = injector.ActedAt();
    ASSERT_TRUE(actedAt.has_value()) << "the wait never slept";
    ASSERT_TRUE(got) << "the wait lasted its whole time";
    EXPECT_EQ(e.kind, EventKind::KeyDown);
    EXPECT_EQ(e.virtualKey, 0x41u);
    EXPECT_LT(ended - *actedAt, kPrompt) << "the wake waited on the stopped server";
}

TEST_F(SdlEventWaitTest, TheServersInputEndsTheWait)
{
    ::Display* other = XOpenDisplay(m_Server.Display().c_str());
    ASSERT_NE(other, nullptr);
    // The pointer comes into the window (the screen's middle is outside it).
    WhileWaiting mover([other] {
        XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, 20, 10);
        XFlush(other);
    });
    Event e;
    bool moved = false;
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (!moved && Clock::now() < limit && m_Display.NextEvent(&e, 10000))
        moved = e.kind == EventKind::MouseMove;
    const auto ended = Clock::now();
    const auto actedAt = mover.ActedAt();
    XCloseDisplay(other);
    ASSERT_TRUE(actedAt.has_value()) << "the wait never slept";
    ASSERT_TRUE(moved) << "no pointer motion came";
    EXPECT_EQ(e.x, 20);
    EXPECT_EQ(e.y, 10);
    EXPECT_LT(ended - *actedAt, kPrompt) << "the server's events waited for the wait's own pace";
}

TEST_F(SdlEventWaitTest, AWaitWithNothingToComeLastsItsTime)
{
    // The window's last news (a focus change SDL passes on late) may still come first.
    Event e;
    bool ended = false;
    Clock::duration lasted{};
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (!ended && Clock::now() < limit) {
        const auto start = Clock::now();
        ended = !m_Display.NextEvent(&e, 50);
        lasted = Clock::now() - start;
    }
    ASSERT_TRUE(ended) << "events kept coming";
    EXPECT_GE(lasted, std::chrono::milliseconds(50));
}

} // namespace
