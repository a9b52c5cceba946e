// Our own display driver for Wayland compositors, straight on libwayland-client (opened at run
// time): xdg-shell toplevels whose pixels go in shared-memory buffers, the outputs' sizes and
// scales, the seat's input, and a wait on the connection's file. SDL's Wayland driver loads EGL and
// Mesa's renderer for every window it makes (some 70 MB for a program that never draws with GL);
// this one loads no graphics library at all. Game controllers still come from SDL, whose
// controller subsystem runs without its video.
#pragma once

#include <memory>

#include "toolkit/platform/display.h"

namespace toolkit::platform {

// A new Wayland display (not yet connected: Start connects).
std::unique_ptr<Display> MakeWaylandDisplay();

} // namespace toolkit::platform
