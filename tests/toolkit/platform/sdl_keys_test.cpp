// The platform layer's keyboard translation: SDL's key codes (with the scan code for keys of other
// layouts) to the virtual-key codes the window system hands out. The keypad navigates with NumLock
// off and types digits with it on; the other keys do not depend on NumLock.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "toolkit/base/virtual_keys.h"
#include "toolkit/platform/sdl_keys.h"

namespace {

using toolkit::platform::VirtualKeyFromSdl;

TEST(SdlKeys, KeysBecomeVirtualKeyCodes)
{
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scancode;
        UINT expected;
    };
    // With NumLock on (the keypad's digits are digits then).
    const std::vector<Case> cases = {
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
        {SDLK_END, SDL_SCANCODE_END, 35},
        {SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_a, SDL_SCANCODE_A, 65},
        {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_0, SDL_SCANCODE_0, 48},
        {SDLK_9, SDL_SCANCODE_9, 57},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, 0x61},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
        {SDLK_F1, SDL_SCANCODE_F1, 0x70},
        {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0x10},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0x11},
        // A letter key of another layout (a Cyrillic letter) keeps its position's letter.
        {0x0444, SDL_SCANCODE_A, 65},
        // Keys the platform had no code for.
        {SDLK_MENU, SDL_SCANCODE_MENU, 0},
        {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.key, c.scancode, KMOD_NUM), c.expected) << "SDL key " << c.key;
    // The code comes from the key, not its place: an A typed on the Q key is an A.
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_a, SDL_SCANCODE_Q, KMOD_NONE), 65u);
}

struct Key {
    SDL_Keycode key;
    SDL_Scancode scancode;
    UINT numLockOff;
    UINT numLockOn;
};

TEST(SdlKeys, TheKeypadFollowsNumLockLikeThePlatform)
{
    for (const Key& k : std::vector<Key>{
             {SDLK_KP_8, SDL_SCANCODE_KP_8, VK_UP, VK_NUMPAD0 + 8},
             {SDLK_KP_2, SDL_SCANCODE_KP_2, VK_DOWN, VK_NUMPAD0 + 2},
             {SDLK_KP_4, SDL_SCANCODE_KP_4, VK_LEFT, VK_NUMPAD0 + 4},
             {SDLK_KP_6, SDL_SCANCODE_KP_6, VK_RIGHT, VK_NUMPAD0 + 6},
             {SDLK_KP_9, SDL_SCANCODE_KP_9, VK_PRIOR, VK_NUMPAD0 + 9},
             {SDLK_KP_3, SDL_SCANCODE_KP_3, VK_NEXT, VK_NUMPAD0 + 3},
             {SDLK_KP_7, SDL_SCANCODE_KP_7, VK_HOME, VK_NUMPAD0 + 7},
             {SDLK_KP_1, SDL_SCANCODE_KP_1, VK_END, VK_NUMPAD0 + 1},
             {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_CLEAR, VK_NUMPAD0 + 5},
             {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_INSERT, VK_NUMPAD0},
             {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, VK_DELETE, VK_DECIMAL},
             // Keys that are the same either way.
             {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN, VK_RETURN},
             {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, VK_ADD, VK_ADD},
             {SDLK_UP, SDL_SCANCODE_UP, VK_UP, VK_UP},
             {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT, VK_NEXT},
             {SDLK_8, SDL_SCANCODE_8, '8', '8'},
             {SDLK_a, SDL_SCANCODE_A, 'A', 'A'},
         }) {
        SCOPED_TRACE(SDL_GetKeyName(k.key));
        EXPECT_EQ(VirtualKeyFromSdl(k.key, k.scancode, KMOD_NONE), k.numLockOff);
        EXPECT_EQ(VirtualKeyFromSdl(k.key, k.scancode, KMOD_NUM), k.numLockOn);
        EXPECT_EQ(VirtualKeyFromSdl(k.key, k.scancode, KMOD_NUM | KMOD_LSHIFT), k.numLockOn);
    }
}

} // namespace
