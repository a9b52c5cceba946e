// xkbcommon, opened on first use.
#include "toolkit/platform/xkb_library.h"

#include <dlfcn.h>

#include "toolkit/base/library_symbol.h"

namespace toolkit::platform {

using toolkit::base::FindSymbol;

// Looks up the needed xkbcommon functions once, on the first call, and hands the same pointer to
// every later caller.
const XkbCalls* Xkb()
{
    // A function-local static is initialized exactly once, even when first calls race, so the
    // dlopen and the lookups never repeat and a failed attempt is remembered rather than retried.
    static const XkbCalls* calls = []() -> const XkbCalls* {
        void* xkb = dlopen("libxkbcommon.so.0", RTLD_LAZY | RTLD_LOCAL);
        // Static, so the table behind the returned pointer outlives the lambda.
        static XkbCalls c;
        // The && chain stops at the first name that cannot be found, and the table then counts as
        // absent as a whole, so callers test a single pointer instead of each function.
        const bool found = xkb && FindSymbol(xkb, "xkb_context_new", c.contextNew) &&
                           FindSymbol(xkb, "xkb_context_unref", c.contextUnref) &&
                           FindSymbol(xkb, "xkb_keymap_new_from_buffer", c.keymapNewFromBuffer) &&
                           FindSymbol(xkb, "xkb_keymap_mod_get_index", c.keymapModGetIndex) &&
                           FindSymbol(xkb, "xkb_keymap_key_repeats", c.keymapKeyRepeats) &&
                           FindSymbol(xkb, "xkb_keymap_key_get_syms_by_level", c.keymapKeyGetSymsByLevel) &&
                           FindSymbol(xkb, "xkb_keymap_unref", c.keymapUnref) &&
                           FindSymbol(xkb, "xkb_state_new", c.stateNew) &&
                           FindSymbol(xkb, "xkb_state_unref", c.stateUnref) &&
                           FindSymbol(xkb, "xkb_state_update_mask", c.stateUpdateMask) &&
                           FindSymbol(xkb, "xkb_state_key_get_one_sym", c.stateKeyGetOneSym) &&
                           FindSymbol(xkb, "xkb_state_key_get_layout", c.stateKeyGetLayout) &&
                           FindSymbol(xkb, "xkb_state_mod_name_is_active", c.stateModNameIsActive);
        // Null stands both for a missing library and for a library that lacks any one of the
        // functions.
        return found ? &c : nullptr;
    }();
    return calls;
}

} // namespace toolkit::platform
