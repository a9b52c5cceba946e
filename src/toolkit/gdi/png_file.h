// Writing a picture of 32-bit pixels (0x00RRGGBB, rows top-down) as a PNG file, optionally enlarged
// by a whole factor (each pixel a factor x factor square, never smoothed), as the scaled display
// shows a picture.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit::gdi {

// Writes `width` x `height` pixels, rows of `width`, to `path`: a new file renamed over whatever
// had that name (a link there is replaced, never written through; a failed write leaves what was
// there). False, with the reason in `error`, when the file cannot be written. Fast rather than
// small: a light compression.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height, int factor,
              std::string& error);

} // namespace toolkit::gdi
