// What the SDL display does differently when SDL drives a Wayland compositor: how the window's
// pixels reach the screen, a full-screen window as the compositor understands it, a box made a
// transient of its owner (Wayland has no global positions), and the keyboard's NumLock state.
#pragma once

#include <SDL.h>

#include "toolkit/base/geometry.h"

namespace toolkit::platform {

// True when SDL's video runs on its Wayland driver.
bool OnWayland();

// Called once after SDL's video started. On X11 a window's pixels go straight to the server (the
// least memory); SDL's Wayland driver has no such path: its window surface exists only as a
// texture drawn by a renderer (EGL), so there it must be allowed.
void ChooseWindowSurfacePath();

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

// Starts watching the keyboard's lock state on the Wayland connection that `window` uses; nothing
// happens elsewhere, or when it already watches.
void WatchWaylandNumLock(SDL_Window* window);

// SDL's modifier state of a key event with NumLock as the compositor told this client. SDL 2.26
// learns NumLock on Wayland only from the presses of that key it sees itself, so a NumLock turned
// on before the program started (or while another window had the keyboard) went unnoticed and the
// keypad's digits came as arrows. Elsewhere, or before the compositor said, `mod` is unchanged.
Uint16 KeyModifiers(Uint16 mod);

// Lets go of what the NumLock watch holds (before SDL closes the connection).
void StopWaylandNumLockWatch();

} // namespace toolkit::platform
