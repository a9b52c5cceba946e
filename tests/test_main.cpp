// The entry of every in-process test program: real windows on SDL's offscreen video driver and real
// audio on its dummy driver, whatever the developer's session has. Tests that need another audio
// driver (disk, to capture what is played) set it themselves before audio starts.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    unsetenv("DISPLAY");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
