// Our Wayland driver's keyboard translation: xkb key symbols (with the kernel's key code for
// letters of other alphabets) to the virtual-key codes the window system hands out, the same codes
// the SDL display gives for the same keys.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <vector>

#include "toolkit/base/virtual_keys.h"
#include "toolkit/platform/wayland_keysyms.h"

namespace {

using toolkit::platform::IsKeypadKeysym;
using toolkit::platform::VirtualKeyFromKeysym;

// The kernel's codes of a few keys (linux/input-event-codes.h).
constexpr std::uint32_t kKeyQ = 16, kKeyA = 30, kKeyL = 38, kKeyM = 50, kKey1 = 2, kKeyKp8 = 72;

TEST(WaylandKeysyms, SymbolsBecomeVirtualKeyCodes)
{
    struct Case {
        std::uint32_t symbol;
        std::uint32_t code;
        UINT expected;
    };
    const std::vector<Case> cases = {
        {XKB_KEY_Return, 28, VK_RETURN},
        {XKB_KEY_KP_Enter, 96, VK_RETURN},
        {XKB_KEY_Escape, 1, VK_ESCAPE},
        {XKB_KEY_Prior, 104, VK_PRIOR},
        {XKB_KEY_Next, 109, VK_NEXT},
        {XKB_KEY_End, 107, VK_END},
        {XKB_KEY_Home, 102, VK_HOME},
        {XKB_KEY_Left, 105, VK_LEFT},
        {XKB_KEY_Up, 103, VK_UP},
        {XKB_KEY_Right, 106, VK_RIGHT},
        {XKB_KEY_Down, 108, VK_DOWN},
        {XKB_KEY_a, kKeyA, 'A'},
        {XKB_KEY_z, 44, 'Z'},
        {XKB_KEY_A, kKeyA, 'A'}, // with Caps Lock on
        {XKB_KEY_0, 11, '0'},
        {XKB_KEY_9, 10, '9'},
        {XKB_KEY_F1, 59, VK_F1},
        {XKB_KEY_F12, 88, VK_F1 + 11},
        {XKB_KEY_space, 57, VK_SPACE},
        {XKB_KEY_Tab, 15, VK_TAB},
        {XKB_KEY_ISO_Left_Tab, 15, VK_TAB}, // Shift+Tab
        {XKB_KEY_BackSpace, 14, VK_BACK},
        {XKB_KEY_Shift_L, 42, VK_SHIFT},
        {XKB_KEY_Control_R, 97, VK_CONTROL},
        {XKB_KEY_Alt_L, 56, VK_MENU},
        {XKB_KEY_ISO_Level3_Shift, 100, VK_MENU}, // the right Alt key as AltGr
        // The keypad with NumLock on: digits and the decimal point.
        {XKB_KEY_KP_0, 82, VK_NUMPAD0},
        {XKB_KEY_KP_8, kKeyKp8, VK_NUMPAD0 + 8},
        {XKB_KEY_KP_Decimal, 83, VK_DECIMAL},
        // ... and with NumLock off: its second labels.
        {XKB_KEY_KP_Up, kKeyKp8, VK_UP},
        {XKB_KEY_KP_End, 79, VK_END},
        {XKB_KEY_KP_Next, 81, VK_NEXT},
        {XKB_KEY_KP_Begin, 76, VK_CLEAR},
        {XKB_KEY_KP_Insert, 82, VK_INSERT},
        {XKB_KEY_KP_Delete, 83, VK_DELETE},
        {XKB_KEY_KP_Add, 78, VK_ADD},
        {XKB_KEY_KP_Divide, 98, VK_DIVIDE},
        // A letter of another alphabet keeps its place's Latin letter: Cyrillic ef on A, ya on Q,
        // de on L, soft sign on M; an accented Latin letter likewise.
        {XKB_KEY_Cyrillic_ef, kKeyA, 'A'},
        {XKB_KEY_Cyrillic_shorti, kKeyQ, 'Q'},
        {XKB_KEY_Cyrillic_de, kKeyL, 'L'},
        {XKB_KEY_Cyrillic_softsign, kKeyM, 'M'},
        {XKB_KEY_eacute, 3, 0}, // on the 2 key of a French layout: no letter there
        {XKB_KEY_odiaeresis, 39, 0},
        {XKB_KEY_adiaeresis, kKeyQ, 'Q'},
        // Keys the platform had no code for.
        {XKB_KEY_Menu, 127, 0},
        {XKB_KEY_Scroll_Lock, 70, 0},
        {XKB_KEY_exclam, kKey1, 0}, // a shifted symbol: the caller passes the key's plain one
        {XKB_KEY_NoSymbol, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromKeysym(c.symbol, c.code), c.expected) << "key symbol 0x" << std::hex << c.symbol;
}

TEST(WaylandKeysyms, KeypadSymbolsAreTold)
{
    for (const std::uint32_t symbol : {XKB_KEY_KP_Up, XKB_KEY_KP_8, XKB_KEY_KP_Enter, XKB_KEY_KP_Delete})
        EXPECT_TRUE(IsKeypadKeysym(symbol)) << std::hex << symbol;
    for (const std::uint32_t symbol : {XKB_KEY_Up, XKB_KEY_8, XKB_KEY_Return, XKB_KEY_Delete})
        EXPECT_FALSE(IsKeypadKeysym(symbol)) << std::hex << symbol;
}

} // namespace
