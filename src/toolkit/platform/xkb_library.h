// The xkbcommon functions the Wayland code calls, looked up at run time (dlopen) like the Wayland
// client library itself: a machine without them still runs the program (on X11).
#pragma once

#include <xkbcommon/xkbcommon.h>

namespace toolkit::platform {

struct XkbCalls {
    decltype(&xkb_context_new) contextNew;
    decltype(&xkb_context_unref) contextUnref;
    decltype(&xkb_keymap_new_from_buffer) keymapNewFromBuffer;
    decltype(&xkb_keymap_mod_get_index) keymapModGetIndex;
    decltype(&xkb_keymap_key_repeats) keymapKeyRepeats;
    decltype(&xkb_keymap_key_get_syms_by_level) keymapKeyGetSymsByLevel;
    decltype(&xkb_keymap_unref) keymapUnref;
    decltype(&xkb_state_new) stateNew;
    decltype(&xkb_state_unref) stateUnref;
    decltype(&xkb_state_update_mask) stateUpdateMask;
    decltype(&xkb_state_key_get_one_sym) stateKeyGetOneSym;
    decltype(&xkb_state_key_get_layout) stateKeyGetLayout;
    decltype(&xkb_state_mod_name_is_active) stateModNameIsActive;
};

// The library's calls, found once; null when it is missing.
const XkbCalls* Xkb();

} // namespace toolkit::platform
