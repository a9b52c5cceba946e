// Opening HarfBuzz with dlopen and finding its functions (see harfbuzz_library.h).
#include "toolkit/gdi/harfbuzz_library.h"
#include "toolkit/base/library_symbol.h"
#include "toolkit/gdi/harfbuzz_requested.h"

#include <dlfcn.h>

#include <atomic>

namespace toolkit::gdi {

namespace {

using base::FindSymbol;

// Returns null when the library can't be loaded or when any of the fifteen names in the HarfBuzz
// struct is missing. A partial table is never handed out.
const HarfBuzz* Open()
{
    // RTLD_NOW resolves the library's own references at load, so a broken install fails here
    // rather than during shaping. RTLD_LOCAL keeps its symbols out of the global namespace.
    void* library = dlopen("libharfbuzz.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    // Kept open for the program's life: the fonts' shaper objects live as long.
    static HarfBuzz hb;
    // The && chain stops at the first name that isn't found.
    const bool found = FindSymbol(library, "hb_ft_font_create_referenced", hb.ft_font_create_referenced) &&
                       FindSymbol(library, "hb_ft_font_set_load_flags", hb.ft_font_set_load_flags) &&
                       FindSymbol(library, "hb_font_destroy", hb.font_destroy) &&
                       FindSymbol(library, "hb_buffer_create", hb.buffer_create) &&
                       FindSymbol(library, "hb_buffer_clear_contents", hb.buffer_clear_contents) &&
                       FindSymbol(library, "hb_buffer_add_codepoints", hb.buffer_add_codepoints) &&
                       FindSymbol(library, "hb_buffer_set_direction", hb.buffer_set_direction) &&
                       FindSymbol(library, "hb_buffer_set_script", hb.buffer_set_script) &&
                       FindSymbol(library, "hb_buffer_set_language", hb.buffer_set_language) &&
                       FindSymbol(library, "hb_buffer_get_glyph_infos", hb.buffer_get_glyph_infos) &&
                       FindSymbol(library, "hb_buffer_get_glyph_positions", hb.buffer_get_glyph_positions) &&
                       FindSymbol(library, "hb_language_get_default", hb.language_get_default) &&
                       FindSymbol(library, "hb_shape", hb.shape) &&
                       FindSymbol(library, "hb_unicode_funcs_get_default", hb.unicode_funcs_get_default) &&
                       FindSymbol(library, "hb_unicode_script", hb.unicode_script);
    if (!found) {
        dlclose(library);
        return nullptr;
    }
    // A pointer to a function-local static, so callers may keep it for the program's life.
    return &hb;
}

} // namespace

// Lives apart from the open, so HarfBuzzRequested can answer without touching the library.
static std::atomic<bool> g_requested{false};

const HarfBuzz* OpenHarfBuzz()
{
    // Set before the open is attempted, so HarfBuzzRequested is true after any call, even one that
    // failed to load. Relaxed ordering suffices because the flag guards no other data.
    g_requested.store(true, std::memory_order_relaxed);
    // The static is initialized once, thread-safely. Later calls return the same result, null
    // included, without trying dlopen again.
    static const HarfBuzz* opened = Open();
    return opened;
}

bool HarfBuzzRequested() { return g_requested.load(std::memory_order_relaxed); }

} // namespace toolkit::gdi
