// The desktop's key repeat, asked of a real X server (Xvfb): the pace it is set to, nothing when
// repeat is off or no server answers.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/xvfb_server.h"
#include "toolkit/platform/x11_key_repeat.h"

namespace {

TEST(X11KeyRepeat, ThePaceTheServerIsSetTo)
{
    fixtures::XvfbServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    fixtures::ScopedEnv display("DISPLAY", server.Display());
    ::Display* x = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(x, nullptr);

    struct Case {
        unsigned delay, interval;
    };
    for (const Case& c : {Case{250, 40}, Case{660, 25}}) {
        ASSERT_TRUE(XkbSetAutoRepeatRate(x, XkbUseCoreKbd, c.delay, c.interval));
        XSync(x, False);
        const auto pace = toolkit::platform::X11KeyRepeat();
        ASSERT_TRUE(pace.has_value());
        EXPECT_EQ(pace->delayMs, static_cast<int>(c.delay));
        EXPECT_EQ(pace->intervalMs, static_cast<int>(c.interval));
    }
    XAutoRepeatOff(x);
    XSync(x, False);
    EXPECT_FALSE(toolkit::platform::X11KeyRepeat().has_value());
    XCloseDisplay(x);
}

TEST(X11KeyRepeat, NothingWhereNoServerAnswers)
{
    fixtures::ScopedEnv display("DISPLAY", ":9999");
    EXPECT_FALSE(toolkit::platform::X11KeyRepeat().has_value());
}

} // namespace
