// The running-copy check on a real X server (Xvfb): another client's top-level window found by its
// exact title, through either title property, inside a window manager's frame or its client list.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/toolkit/system/system_test_support.h"
#include "toolkit/system/running_copy.h"

// Passed to posix_spawnp so that Xvfb inherits this process's environment.
extern char** environ;

using namespace system_test;
using fixtures::ScopedEnv;
using fixtures::ScratchDir;
using toolkit::system::RunningCopyExists;

namespace {

// One Xvfb server for the suite; it picks a free display number itself and tells us which.
class XvfbServer {
public:
    // -displayfd makes Xvfb write the display number it chose, followed by a newline, to the given
    // descriptor. The child drops the pipe's read end and sends its stderr to /dev/null.
    XvfbServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",    "-displayfd", fd.c_str(),   "-nolisten", "tcp",
                              "-screen", "0",          "320x240x24", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int error = posix_spawnp(&m_Pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes the write end, so the read sees end-of-file if Xvfb exits without
        // writing.
        close(fds[1]);
        if (error != 0) {
            m_Pid = -1;
            close(fds[0]);
            return;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        // Each poll waits up to 10 s for the next byte. Reading stops on a timeout, end-of-file or
        // newline, and an empty result leaves m_Display empty for SetUp to report.
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            m_Display = ":" + number;
    }
    // The server is only signalled and reaped if it was spawned.
    ~XvfbServer()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    const std::string& Display() const { return m_Display; }

private:
    pid_t m_Pid = -1;
    std::string m_Display;
};

class ForeignWindowTest : public ::testing::Test {
protected:
    // One server is created before the first test of the suite and destroyed after the last.
    static void SetUpTestSuite() { s_Server = new XvfbServer; }
    static void TearDownTestSuite()
    {
        delete s_Server;
        s_Server = nullptr;
    }

    void SetUp() override
    {
        // If Xvfb did not report a display, every test stops here.
        ASSERT_FALSE(s_Server->Display().empty()) << "Xvfb did not start";
        // Points the code under test at the server. It sits in an optional so that TearDown can
        // restore DISPLAY by resetting it.
        m_DisplayVariable.emplace("DISPLAY", s_Server->Display());
        // This connection plays the other client; every window it makes goes away when TearDown
        // closes it.
        m_X = XOpenDisplay(s_Server->Display().c_str());
        ASSERT_NE(m_X, nullptr);
        m_Root = DefaultRootWindow(m_X);
    }
    void TearDown() override
    {
        if (m_X != nullptr)
            XCloseDisplay(m_X);
        m_DisplayVariable.reset();
    }

    Window MakeWindow(Window parent)
    {
        // XSync makes the window exist on the server before the code under test looks for it.
        const Window w = XCreateSimpleWindow(m_X, parent, 0, 0, 10, 10, 0, 0, 0);
        XSync(m_X, False);
        return w;
    }
    void SetWmName(Window w, const std::string& bytes, Atom encoding)
    {
        // Writes the given bytes unchanged as WM_NAME in 8-bit format, tagged with the given
        // encoding atom.
        XChangeProperty(m_X, w, XA_WM_NAME, encoding, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
        XSync(m_X, False);
    }
    void SetNetWmName(Window w, const std::string& utf8)
    {
        XChangeProperty(m_X, w, XInternAtom(m_X, "_NET_WM_NAME", False), XInternAtom(m_X, "UTF8_STRING", False), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                        static_cast<int>(utf8.size()));
        XSync(m_X, False);
    }

    static XvfbServer* s_Server;
    ScratchDir m_Runtime; // no lock of any other test counts here
    ScopedEnv m_RuntimeDir{"XDG_RUNTIME_DIR", m_Runtime.Path()};
    std::optional<ScopedEnv> m_DisplayVariable;
    Display* m_X = nullptr;
    Window m_Root = 0;
};

XvfbServer* ForeignWindowTest::s_Server = nullptr;

TEST_F(ForeignWindowTest, WindowIsFoundByItsExactTitleOnly)
{
    EXPECT_FALSE(RunningCopyExists("Moonweir"));
    const Window w = MakeWindow(m_Root);
    XStoreName(m_X, w, "Moonweir");
    XSync(m_X, False);

    EXPECT_TRUE(RunningCopyExists("Moonweir"));
    // A prefix, other case, a leading space and the empty title must not match.
    for (const char* other : {"Moonweir 2", "moonweir", "MOONWEIR", "Moonwei", " Moonweir", ""})
        EXPECT_FALSE(RunningCopyExists(other)) << "'" << other << "'";

    XDestroyWindow(m_X, w);
    XSync(m_X, False);
    // Once its only matching window is destroyed, the title is no longer found.
    EXPECT_FALSE(RunningCopyExists("Moonweir"));
}

TEST_F(ForeignWindowTest, TitlesAreReadFromEitherProperty)
{
    const Atom utf8 = XInternAtom(m_X, "UTF8_STRING", False);
    const struct {
        const char* what;
        std::string netWmName; // empty: not set
        std::string wmName;    // empty: not set
        Atom wmNameEncoding;
        std::string asked;
        bool expected;
    } cases[] = {
        {"_NET_WM_NAME only", "M\xc3\xb6nweir \xe2\x9c\x93", "", XA_STRING, "M\xc3\xb6nweir \xe2\x9c\x93", true},
        {"WM_NAME in Latin-1", "", "Caf\xe9", XA_STRING, "Caf\xc3\xa9", true},
        {"WM_NAME in UTF-8", "", "Caf\xc3\xa9 2", utf8, "Caf\xc3\xa9 2", true},
        {"WM_NAME differs from _NET_WM_NAME", "Net title", "Old title", XA_STRING, "Old title", true},
        {"_NET_WM_NAME differs from WM_NAME", "Net title 2", "Old title 2", XA_STRING, "Net title 2", true},
        {"Latin-1 bytes are no UTF-8 match", "", "Caf\xe9 3", XA_STRING, "Caf\xe9 3", false},
    };
    // Each case gets a fresh window that is destroyed afterwards, so no case sees another's title.
    // Together the cases show that both properties are searched and that Latin-1 WM_NAME is
    // compared after conversion to UTF-8.
    for (const auto& c : cases) {
        const Window w = MakeWindow(m_Root);
        if (!c.netWmName.empty())
            SetNetWmName(w, c.netWmName);
        if (!c.wmName.empty())
            SetWmName(w, c.wmName, c.wmNameEncoding);
        EXPECT_EQ(RunningCopyExists(c.asked.c_str()), c.expected) << c.what;
        XDestroyWindow(m_X, w);
        XSync(m_X, False);
    }
}

TEST_F(ForeignWindowTest, ClientInsideAWindowManagerFrameIsFound)
{
    const Window frame = MakeWindow(m_Root);
    XStoreName(m_X, frame, "frame");
    // The frame is the top-level window and the client is its direct child; both titles must be
    // found.
    const Window client = MakeWindow(frame);
    SetNetWmName(client, "Moonweir");
    EXPECT_TRUE(RunningCopyExists("Moonweir"));
    EXPECT_TRUE(RunningCopyExists("frame"));
}

TEST_F(ForeignWindowTest, ClientListedByTheWindowManagerIsFoundAtAnyDepth)
{
    const Window frame = MakeWindow(m_Root);
    const Window wrapper = MakeWindow(frame);
    const Window client = MakeWindow(wrapper);
    SetNetWmName(client, "Deep Moonweir");
    // A window two levels below a top-level window is not searched unless the window manager lists
    // it.
    EXPECT_FALSE(RunningCopyExists("Deep Moonweir")) << "three levels down and unlisted";
    // Listing the client in the root's _NET_CLIENT_LIST makes it found. The property is deleted
    // afterwards, and the windows go away when the connection closes.
    const unsigned long list[] = {client};
    XChangeProperty(m_X, m_Root, XInternAtom(m_X, "_NET_CLIENT_LIST", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(list), 1);
    XSync(m_X, False);
    EXPECT_TRUE(RunningCopyExists("Deep Moonweir"));
    XDeleteProperty(m_X, m_Root, XInternAtom(m_X, "_NET_CLIENT_LIST", False));
    XSync(m_X, False);
}

// Counts calls to the handler this test installs; no test reads the count.
int g_CallerHandlerCalls = 0;
int CallerHandler(Display*, XErrorEvent*)
{
    ++g_CallerHandlerCalls;
    return 0;
}

TEST_F(ForeignWindowTest, CallersErrorHandlerIsPutBack)
{
    // XSetErrorHandler returns the handler it replaces, so getting CallerHandler back proves the
    // check restored the caller's handler.
    XErrorHandler before = XSetErrorHandler(CallerHandler);
    RunningCopyExists("Moonweir");
    EXPECT_EQ(XSetErrorHandler(before), &CallerHandler);
}

TEST_F(ForeignWindowTest, NoDisplayMeansNoWindowAndNoFailure)
{
    const Window w = MakeWindow(m_Root);
    XStoreName(m_X, w, "Moonweir");
    XSync(m_X, False);
    {
        // With DISPLAY unset, the check finds nothing even though a matching window exists.
        ScopedEnv none("DISPLAY", nullptr);
        EXPECT_FALSE(RunningCopyExists("Moonweir"));
    }
    {
        // A display number with no server behind it.
        int n = 900;
        // Counts up from 900 until no X socket exists for that number.
        while (Exists("/tmp/.X11-unix/X" + std::to_string(n)))
            ++n;
        ScopedEnv dead("DISPLAY", ":" + std::to_string(n));
        EXPECT_FALSE(RunningCopyExists("Moonweir"));
    }
    // With DISPLAY restored, the same window is found again.
    EXPECT_TRUE(RunningCopyExists("Moonweir"));
}

} // namespace
