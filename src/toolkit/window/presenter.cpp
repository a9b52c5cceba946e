// Shows a top-level window's back surface: the changed rectangle is copied to the SDL window.
#include <SDL.h>

#include "toolkit/window/window_internal.h"
#include "toolkit/window/window_record.h"

namespace toolkit::window {

void PresentWindow(HWND top)
{
    if (!top || !top->sdl || !top->back || !top->visible)
        return;
    if (top->back->Changed().IsRectEmpty())
        return;
    // With no window surface nothing is taken, so the changed rectangle stays for a later call.
    SDL_Surface* screen = SDL_GetWindowSurface(top->sdl);
    if (!screen)
        return;
    const CRect changed = top->back->TakeChanged();
    // Wraps the back surface's pixels as 32-bit XRGB with rows of Width() * 4 bytes, without
    // copying them.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(top->back->Data(), top->back->Width(),
                                                             top->back->Height(), 32, top->back->Width() * 4,
                                                             SDL_PIXELFORMAT_XRGB8888);
    if (!source)
        return;
    SDL_Rect r{changed.left, changed.top, changed.Width(), changed.Height()};
    // SDL_BlitSurface writes the clipped rectangle back into its target, so it gets a copy and `r`
    // stays the rectangle updated below.
    SDL_Rect target = r;
    SDL_BlitSurface(source, &r, screen, &target);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurfaceRects(top->sdl, &r, 1);
}

} // namespace toolkit::window
