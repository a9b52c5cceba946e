// A program that cannot show itself: without a display, or when its window cannot be made, it says
// so in one line, ends with status 1, and leaves the day's video unseen (the registry untouched).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Vestibule.h"
#include "tests/app/screens_harness.h"
#include "tests/fixtures/diag_capture.h"
#include "tests/fixtures/test_display.h"

namespace {

using fixtures::TestDisplay;

struct Failure {
    const char* name;
    bool display; // true: no display at all; false: a display that makes no windows
    const char* reason;
    const char* line;
};

TEST(StartFailure, OneLineStatusOneAndTheRegistryUntouched)
{
    for (const Failure& f : std::vector<Failure>{
             {"no display", true, "No available video device", "cannot open a display: No available video device"},
             {"no window", false, "BadAlloc (insufficient resources)",
              "cannot make the window: BadAlloc (insufficient resources)"},
         }) {
        SCOPED_TRACE(f.name);
        const fixtures::ScratchDir state;
        const fixtures::ScopedEnv runtime("XDG_RUNTIME_DIR", state.Path());
        const fixtures::ScreenContent content;
        ASSERT_TRUE(content.Ok());
        const std::string registry = state / "registry.sqlite";
        const screens::InFolder folder(content.Root(), registry);

        TestDisplay display;
        if (f.display)
            display.RefuseStart(f.reason);
        else
            display.RefuseWindows(f.reason);
        toolkit::platform::UseDisplay(&display);
        int status = 0;
        std::vector<fixtures::DiagEvent> said;
        {
            fixtures::DiagCapture diag;
            CVestibuleApp app;
            status = app.RunProgram();
            said = diag.Events();
        }
        toolkit::platform::UseDisplay(nullptr);

        EXPECT_EQ(status, 1);
        const std::string expected = std::string(program_invocation_short_name) + ": " + f.line + "\n";
        EXPECT_EQ(said, std::vector<fixtures::DiagEvent>{fixtures::TraceLine(expected)});
        EXPECT_FALSE(std::filesystem::exists(registry)) << "the day's video was marked as seen";
        EXPECT_TRUE(display.Windows().empty());
    }
}

} // namespace
