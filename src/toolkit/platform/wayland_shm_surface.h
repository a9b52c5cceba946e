// A window's pixels on Wayland in shared-memory buffers of our own (wl_shm), so that no renderer,
// texture or GL context is made for them: SDL keeps the window's shell surface and its input, we
// attach the buffers to its wl_surface. (SDL 2.26 still loads and initialises EGL for every window
// it makes on Wayland that is not a Vulkan one, and makes an EGL surface it never draws to.) Up to three buffers of one memory file, each reused once the compositor released
// it; a commit waits for the compositor's frame callback (changes meanwhile gather in the buffer
// being drawn), and only the changed rectangles are damaged. On an output with a scale the buffer
// holds device pixels with the matching buffer scale, so nothing is smoothed.
#pragma once

#include <SDL.h>

#include "toolkit/base/geometry.h"
#include "toolkit/platform/screen_scale.h"

namespace toolkit::platform {

// Starts presenting `window`'s pixels in buffers of ours; false where SDL does not run on Wayland
// (or the compositor offers no shared memory).
bool StartShmPresentation(SDL_Window* window);
// Whether `window` is presented so.
bool HasShmPresentation(SDL_Window* window);
// The window's device pixels to draw into, holding the newest picture, in a buffer the compositor
// does not read; false when it has none.
bool LockShmPixels(SDL_Window* window, PixelTarget* target);
// Shows the `changed` part of what was drawn since LockShmPixels (at the next frame callback).
void ShowShmPixels(SDL_Window* window, const CRect& changed);
// After SDL showed or hid the window: a shown window's surface gets the newest picture again.
void ShmWindowShown(SDL_Window* window);
void ShmWindowHidden(SDL_Window* window);
// Lets go of the window's buffers (before SDL destroys it); the second for all, before SDL ends.
void StopShmPresentation(SDL_Window* window);
void StopAllShmPresentations();

} // namespace toolkit::platform
