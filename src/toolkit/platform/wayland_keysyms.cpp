// The platform's virtual-key codes for xkb's key symbols.
#include "toolkit/platform/wayland_keysyms.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <string_view>

#include "toolkit/base/virtual_keys.h"

namespace toolkit::platform {

namespace {

// The Latin letter at a key's place on the common layout, by the kernel's key code; 0 elsewhere.
UINT PositionLetter(std::uint32_t evdevCode)
{
    // The kernel numbers the three letter rows in order: Q..P from 16, A..L from 30, Z..M from 44.
    static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr std::uint32_t kFirst[] = {16, 30, 44};
    for (int row = 0; row < 3; ++row) {
        const auto length = static_cast<std::uint32_t>(kRows[row].size());
        if (evdevCode >= kFirst[row] && evdevCode < kFirst[row] + length)
            return static_cast<UINT>(kRows[row][evdevCode - kFirst[row]]);
    }
    return 0;
}

// A symbol that writes a character (not a function key such as an arrow or a modifier).
bool IsCharacter(std::uint32_t symbol)
{
    return (symbol >= 0x20 && symbol < 0xff00) || (symbol >= 0x1000000 && symbol <= 0x110ffff);
}

} // namespace

bool IsKeypadKeysym(std::uint32_t symbol) { return symbol >= XKB_KEY_KP_Space && symbol <= XKB_KEY_KP_9; }

UINT VirtualKeyFromKeysym(std::uint32_t symbol, std::uint32_t evdevCode)
{
    if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z)
        return static_cast<UINT>('A' + (symbol - XKB_KEY_a));
    if (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z)
        return static_cast<UINT>('A' + (symbol - XKB_KEY_A));
    if (symbol >= XKB_KEY_0 && symbol <= XKB_KEY_9)
        return static_cast<UINT>('0' + (symbol - XKB_KEY_0));
    if (symbol >= XKB_KEY_KP_0 && symbol <= XKB_KEY_KP_9)
        return VK_NUMPAD0 + static_cast<UINT>(symbol - XKB_KEY_KP_0);
    if (symbol >= XKB_KEY_F1 && symbol <= XKB_KEY_F12)
        return VK_F1 + static_cast<UINT>(symbol - XKB_KEY_F1);
    switch (symbol) {
    case XKB_KEY_BackSpace: return VK_BACK;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab: return VK_TAB;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return VK_RETURN;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R: return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R: return VK_CONTROL;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_ISO_Level3_Shift: return VK_MENU; // the right Alt key is AltGr on many layouts
    case XKB_KEY_Pause: return VK_PAUSE;
    case XKB_KEY_Caps_Lock: return VK_CAPITAL;
    case XKB_KEY_Escape: return VK_ESCAPE;
    case XKB_KEY_space: return VK_SPACE;
    case XKB_KEY_Prior:
    case XKB_KEY_KP_Prior: return VK_PRIOR;
    case XKB_KEY_Next:
    case XKB_KEY_KP_Next: return VK_NEXT;
    case XKB_KEY_End:
    case XKB_KEY_KP_End: return VK_END;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home: return VK_HOME;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: return VK_LEFT;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return VK_UP;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return VK_RIGHT;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return VK_DOWN;
    case XKB_KEY_Insert:
    case XKB_KEY_KP_Insert: return VK_INSERT;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete: return VK_DELETE;
    case XKB_KEY_KP_Begin: return VK_CLEAR; // the keypad's 5 without NumLock
    case XKB_KEY_KP_Multiply: return VK_MULTIPLY;
    case XKB_KEY_KP_Add: return VK_ADD;
    case XKB_KEY_KP_Subtract: return VK_SUBTRACT;
    case XKB_KEY_KP_Decimal:
    case XKB_KEY_KP_Separator: return VK_DECIMAL;
    case XKB_KEY_KP_Divide: return VK_DIVIDE;
    default: break;
    }
    // A letter of another alphabet (or an accented one) keeps its place's Latin letter.
    if (IsCharacter(symbol) && symbol > 0x7f)
        return PositionLetter(evdevCode);
    return 0;
}

} // namespace toolkit::platform
