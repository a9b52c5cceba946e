// SDL's keys as the platform's virtual-key codes: the keypad navigates with NumLock off and types
// digits with it on; the other keys do not depend on NumLock.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "toolkit/base/virtual_keys.h"
#include "toolkit/platform/sdl_keys.h"

namespace {

using toolkit::platform::VirtualKeyFromSdl;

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
