// HarfBuzz, opened at run time on the first text that needs shaping. Linked with the program it
// would bring GLib, Graphite and PCRE into every start (a megabyte of memory) for text that most
// content never has; opened on demand it costs nothing until a script needs it.
#pragma once

#include <hb-ft.h>
#include <hb.h>

namespace toolkit::gdi {

// The HarfBuzz functions the shaper calls.
struct HarfBuzz {
    decltype(&hb_ft_font_create_referenced) ft_font_create_referenced = nullptr;
    decltype(&hb_ft_font_set_load_flags) ft_font_set_load_flags = nullptr;
    decltype(&hb_font_destroy) font_destroy = nullptr;
    decltype(&hb_buffer_create) buffer_create = nullptr;
    decltype(&hb_buffer_clear_contents) buffer_clear_contents = nullptr;
    decltype(&hb_buffer_add_codepoints) buffer_add_codepoints = nullptr;
    decltype(&hb_buffer_set_direction) buffer_set_direction = nullptr;
    decltype(&hb_buffer_set_script) buffer_set_script = nullptr;
    decltype(&hb_buffer_set_language) buffer_set_language = nullptr;
    decltype(&hb_buffer_get_glyph_infos) buffer_get_glyph_infos = nullptr;
    decltype(&hb_buffer_get_glyph_positions) buffer_get_glyph_positions = nullptr;
    decltype(&hb_language_get_default) language_get_default = nullptr;
    decltype(&hb_shape) shape = nullptr;
    decltype(&hb_unicode_funcs_get_default) unicode_funcs_get_default = nullptr;
    decltype(&hb_unicode_script) unicode_script = nullptr;
};

// The library's functions, opened on the first call; null when it can't be opened (the text is
// then drawn a glyph per character, in the right order but unjoined).
const HarfBuzz* OpenHarfBuzz();

} // namespace toolkit::gdi
