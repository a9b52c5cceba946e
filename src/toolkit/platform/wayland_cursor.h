// The pointer's arrow over our Wayland driver's windows: a Wayland client sets its own cursor image
// whenever the pointer enters one of its surfaces (else the compositor shows none). The image comes
// from the user's cursor theme (XCURSOR_THEME, XCURSOR_SIZE) through libwayland-cursor, opened at
// run time; without that library the pointer has no image over the windows, and works the same.
#pragma once

#include <cstdint>

#include "toolkit/platform/wayland_client.h"

struct wl_cursor_theme;
struct wl_cursor;

namespace toolkit::platform {

class WaylandCursor {
public:
    // Surfaces of `compositor`, images in buffers of `shm`.
    WaylandCursor(wl_compositor* compositor, wl_shm* shm);
    WaylandCursor(const WaylandCursor&) = delete;
    WaylandCursor& operator=(const WaylandCursor&) = delete;
    ~WaylandCursor();

    // Shows the arrow for `pointer`, which entered a surface of `scale` with `serial`.
    void Show(wl_pointer* pointer, uint32_t serial, int scale);

private:
    bool Load(int scale);

    wl_compositor* m_Compositor;
    wl_shm* m_Shm;
    wl_cursor_theme* m_Theme = nullptr;
    wl_cursor* m_Arrow = nullptr;
    int m_Scale = 0;
    wl_surface* m_Surface = nullptr;
};

} // namespace toolkit::platform
