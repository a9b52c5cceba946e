// Whether this process has asked for HarfBuzz yet: a question apart from harfbuzz_library.h, so that
// asking needs none of HarfBuzz's headers.
#pragma once

namespace toolkit::gdi {

// True once OpenHarfBuzz has been called: text that needs no shaping never calls it.
bool HarfBuzzRequested();

} // namespace toolkit::gdi
