// The entry of every in-process test program: real windows on SDL's offscreen video driver and real
// audio on its dummy driver, whatever the developer's session has. Tests that need another audio
// driver (disk, to capture what is played) set it themselves before audio starts.
// Each test process gets a runtime folder of its own: the lock that marks a running copy lives there,
// and test processes running side by side must not see each other's windows as running copies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    unsetenv("DISPLAY");

    std::string runtime = (std::filesystem::temp_directory_path() / "vestibule-test-runtime-XXXXXX").string();
    const bool ownRuntime = mkdtemp(runtime.data()) != nullptr;
    if (ownRuntime)
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (ownRuntime) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime, ignored);
    }
    return result;
}
