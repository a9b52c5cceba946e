// The end signals: SIGTERM, SIGINT and SIGHUP close every top-level window through WM_CLOSE, and
// wake a message loop that waits with nothing else to do; when the main thread is busy and no window
// begins to close, the program ends itself by the signal after the grace period, and when closing
// began but the process has not ended by the end deadline, then.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/fixtures/test_display.h"
#include "toolkit/window/afxwin.h"
#include "toolkit/window/end_signals.h"
#include "toolkit/window/window_driving.h"

namespace {

using Clock = std::chrono::steady_clock;

class EndSignalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolkit::platform::UseDisplay(&m_Display);
        toolkit::window::WatchEndSignals();
    }
    void TearDown() override
    {
        // Through the handles: a closed window's frame has deleted itself.
        for (HWND frame : m_Frames)
            ::DestroyWindow(frame);
        toolkit::window::PumpPendingMessages();
        toolkit::platform::UseDisplay(nullptr);
    }
    CFrameWnd* MakeFrame(const char* title)
    {
        auto* frame = new CFrameWnd;
        EXPECT_TRUE(frame->CreateEx(0, nullptr, title, WS_POPUP, 0, 0, 40, 30, nullptr, nullptr));
        frame->ShowWindow(SW_SHOW);
        m_Frames.push_back(frame->m_hWnd);
        return frame;
    }

    fixtures::TestDisplay m_Display;
    std::vector<HWND> m_Frames; // every frame's window, live or closed
};

// Each case runs in a child process of its own: a signal's deadline holds until the process ends,
// so a test process that went on after the windows closed would be ended by it.
class EndSignalsDeathTest : public EndSignalsTest {};

TEST_F(EndSignalsDeathTest, EachSignalClosesEveryTopLevelWindowFromAWaitingLoop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // The child's status says what went wrong: 0 all well, 1 a window not closed, 2 too slow,
        // 3 a window still there, 4 the signal not noted.
        EXPECT_EXIT(
            {
                toolkit::platform::UseDisplay(&m_Display);
                toolkit::window::WatchEndSignals();
                CFrameWnd* first = MakeFrame("first");
                CFrameWnd* second = MakeFrame("second");
                HWND firstHandle = first->m_hWnd;
                HWND secondHandle = second->m_hWnd;
                toolkit::window::PumpPendingMessages();

                // The loop waits without a timer; only the signal's close can wake it.
                std::thread sender([signal] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    kill(getpid(), signal);
                });
                const auto start = Clock::now();
                std::vector<HWND> closed;
                MSG msg;
                while (closed.size() < 2 && Clock::now() - start < std::chrono::seconds(3)) {
                    if (!::GetMessage(&msg, nullptr, 0, 0))
                        break;
                    if (msg.message == WM_CLOSE)
                        closed.push_back(msg.hwnd);
                    ::DispatchMessage(&msg);
                }
                const auto took = Clock::now() - start;
                sender.join();
                std::_Exit(closed.size() != 2                                    ? 1
                           : took >= std::chrono::milliseconds(1000)             ? 2
                           : ::IsWindow(firstHandle) || ::IsWindow(secondHandle) ? 3
                           : !toolkit::window::EndSignalCame()                   ? 4
                                                                                 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A main thread kept busy on purpose (the fault: a loop that never returns to the message loop, as
// a read that never ends would): each signal still ends the process, by that signal, after the grace
// period and with a trace line naming it. The child of the death test holds the window and spins.

TEST_F(EndSignalsDeathTest, ASignalEndsABusyProgramAfterTheGracePeriod)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const auto start = Clock::now();
        EXPECT_EXIT(
            {
                toolkit::platform::UseDisplay(&m_Display);
                toolkit::window::WatchEndSignals();
                MakeFrame("busy");
                toolkit::window::PumpPendingMessages();
                kill(getpid(), signal);
                const auto spinStart = Clock::now();
                volatile unsigned long spins = 0;
                while (Clock::now() - spinStart < std::chrono::seconds(30)) // never dispatches the close
                    spins = spins + 1;
                std::_Exit(0); // the grace period did not end it: the test fails on status 0
            },
            ::testing::KilledBySignal(signal), "did not begin to close within 2000 ms");
        const auto took = Clock::now() - start;
        EXPECT_GE(took, toolkit::window::kEndGrace);
        EXPECT_LT(took, std::chrono::seconds(15));
    }
}

// A signal the windows answer by closing is not cut short at the first deadline: the loop may take
// its time afterwards, up to the end deadline.
TEST_F(EndSignalsDeathTest, AProgramThatBeganClosingIsLeftToFinish)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            toolkit::platform::UseDisplay(&m_Display);
            toolkit::window::WatchEndSignals();
            CFrameWnd* frame = MakeFrame("closing");
            HWND handle = frame->m_hWnd;
            toolkit::window::PumpPendingMessages();
            kill(getpid(), SIGTERM);
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (::IsWindow(handle) && Clock::now() < deadline)
                toolkit::window::PumpPendingMessages();
            // Slow work after the close began, longer than the grace period: not ended by it.
            const auto slowUntil = Clock::now() + toolkit::window::kEndGrace + std::chrono::milliseconds(500);
            while (Clock::now() < slowUntil) {}
            std::_Exit(::IsWindow(handle) ? 3 : 7);
        },
        ::testing::ExitedWithCode(7), "");
}

} // namespace

// Closing began and then waits for ever (as on a display server that stopped answering): the process
// still ends by the first signal at the end deadline, with the line that says closing did not finish,
// also when a second signal came while it waited.
TEST_F(EndSignalsDeathTest, AProgramStuckWhileClosingIsEndedAtTheDeadline)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool secondSignal : {false, true}) {
        SCOPED_TRACE(secondSignal ? "with a second signal" : "one signal");
        const auto start = Clock::now();
        EXPECT_EXIT(
            {
                toolkit::platform::UseDisplay(&m_Display);
                toolkit::window::WatchEndSignals();
                CFrameWnd* frame = MakeFrame("stuck");
                HWND handle = frame->m_hWnd;
                toolkit::window::PumpPendingMessages();
                kill(getpid(), SIGTERM);
                const auto closeBy = Clock::now() + std::chrono::seconds(10);
                while (::IsWindow(handle) && Clock::now() < closeBy)
                    toolkit::window::PumpPendingMessages();
                if (secondSignal)
                    kill(getpid(), SIGINT);
                const auto spinStart = Clock::now();
                volatile unsigned long spins = 0;
                while (Clock::now() - spinStart < std::chrono::seconds(30)) // closing never finishes
                    spins = spins + 1;
                std::_Exit(0); // the deadline did not end it: the test fails on status 0
            },
            ::testing::KilledBySignal(SIGTERM), "did not finish closing within 5000 ms of Terminated");
        const auto took = Clock::now() - start;
        EXPECT_GE(took, toolkit::window::kEndDeadline);
        EXPECT_LT(took, std::chrono::seconds(20));
    }
}
