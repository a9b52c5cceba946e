// xkbcommon, opened on first use.
#include "toolkit/platform/xkb_library.h"

#include <dlfcn.h>

namespace toolkit::platform {

namespace {

template <typename T>
bool Find(void* library, const char* name, T& to)
{
    to = reinterpret_cast<T>(dlsym(library, name));
    return to != nullptr;
}

} // namespace

const XkbCalls* Xkb()
{
    static const XkbCalls* calls = []() -> const XkbCalls* {
        void* xkb = dlopen("libxkbcommon.so.0", RTLD_LAZY | RTLD_LOCAL);
        static XkbCalls c;
        const bool found =
            xkb && Find(xkb, "xkb_context_new", c.contextNew) && Find(xkb, "xkb_context_unref", c.contextUnref) &&
            Find(xkb, "xkb_keymap_new_from_buffer", c.keymapNewFromBuffer) &&
            Find(xkb, "xkb_keymap_mod_get_index", c.keymapModGetIndex) &&
            Find(xkb, "xkb_keymap_key_repeats", c.keymapKeyRepeats) &&
            Find(xkb, "xkb_keymap_key_get_syms_by_level", c.keymapKeyGetSymsByLevel) &&
            Find(xkb, "xkb_keymap_unref", c.keymapUnref) && Find(xkb, "xkb_state_new", c.stateNew) &&
            Find(xkb, "xkb_state_unref", c.stateUnref) && Find(xkb, "xkb_state_update_mask", c.stateUpdateMask) &&
            Find(xkb, "xkb_state_key_get_one_sym", c.stateKeyGetOneSym) &&
            Find(xkb, "xkb_state_key_get_layout", c.stateKeyGetLayout) &&
            Find(xkb, "xkb_state_mod_name_is_active", c.stateModNameIsActive);
        return found ? &c : nullptr;
    }();
    return calls;
}

} // namespace toolkit::platform
