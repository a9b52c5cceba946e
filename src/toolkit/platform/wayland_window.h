// What the SDL display does differently when SDL drives a Wayland compositor: device pixels on a
// scaled output, a full-screen window as the compositor understands it, a box made a transient of
// its owner (Wayland has no global positions), and the keyboard's NumLock state and key repeat.
// (The window's pixels go to the compositor in buffers of our own: wayland_shm_surface.h.)
#pragma once

#include <SDL.h>

#include <optional>

#include "toolkit/base/geometry.h"
#include "toolkit/platform/key_repeat.h"

namespace toolkit::platform {

// True when SDL's video runs on its Wayland driver.
bool OnWayland();

// The video drivers SDL tries when SDL_VIDEODRIVER does not name one, in order; never SDL's
// offscreen fallback.
const char* DesktopDrivers();

// Called once after SDL's video started: SDL never draws a window's surface through OpenGL (on
// X11 the pixels go straight to the server; on Wayland they go in our own buffers).
void ChooseWindowSurfacePath();

// How many device pixels one of SDL's window coordinates is on the primary screen: the output's
// scale on Wayland (2 on a HiDPI output), else 1. The display counts device pixels.
int PrimaryScreenScale();

// The same for a window: its pixels against its size as SDL counts it.
int WindowPixelScale(SDL_Window* window);

// Extra SDL window flags for every top-level window: on Wayland its drawable counts device pixels.
Uint32 WaylandDeviceFlags();

// Extra SDL window flags for a top-level window at `rect` on a screen at `screen`: on Wayland an
// unframed window that covers the whole screen is made full screen (the compositor gives it the
// output; a position is only a wish there).
Uint32 WaylandWindowFlags(const CRect& rect, const CRect& screen, bool framed);

// Called when a window has just been shown: on Wayland a window that is not full screen says that
// its size is fixed (its picture does not grow), which also lets a tiling compositor float it at
// that size instead of stretching it over a tile. SDL 2.26 tells the compositor nothing of it.
void KeepShownWindowSize(SDL_Window* window);

// Makes a shown `child` a transient of a shown `parent` (the compositor keeps it over the parent
// and places it; on X11 the window manager is told the same). False when it could not be done.
bool MakeTransient(SDL_Window* child, SDL_Window* parent);

// Starts watching the keyboard (lock state, repeat) on the Wayland connection that `window` uses;
// nothing happens elsewhere, or when it already watches.
void WatchWaylandKeyboard(SDL_Window* window);

// SDL's modifier state of a key event with NumLock as the compositor told this client. SDL 2.26
// learns NumLock on Wayland only from the presses of that key it sees itself, so a NumLock turned
// on before the program started (or while another window had the keyboard) went unnoticed and the
// keypad's digits came as arrows. Elsewhere, or before the compositor said, `mod` is unchanged.
Uint16 KeyModifiers(Uint16 mod);

// The compositor's key repeat (wl_keyboard's repeat_info); none where it was not told or repeat
// is off.
std::optional<KeyRepeatPace> WaylandKeyRepeat();

// Lets go of what the keyboard watch holds (before SDL closes the connection).
void StopWaylandKeyboardWatch();

} // namespace toolkit::platform
