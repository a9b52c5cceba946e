// The arrow cursor on Wayland from the cursor theme, through libwayland-cursor opened at run time.
#include "toolkit/platform/wayland_cursor.h"

#include <dlfcn.h>
#include <wayland-cursor.h>

#include <cstdlib>

#include "toolkit/base/library_symbol.h"

namespace toolkit::platform {

using toolkit::base::FindSymbol;

namespace {

struct CursorCalls {
    decltype(&wl_cursor_theme_load) themeLoad;
    decltype(&wl_cursor_theme_destroy) themeDestroy;
    decltype(&wl_cursor_theme_get_cursor) themeGetCursor;
    decltype(&wl_cursor_image_get_buffer) imageGetBuffer;
};

const CursorCalls* Cursors()
{
    static const CursorCalls* calls = []() -> const CursorCalls* {
        void* library = dlopen("libwayland-cursor.so.0", RTLD_LAZY | RTLD_LOCAL);
        static CursorCalls c;
        const bool found = library && FindSymbol(library, "wl_cursor_theme_load", c.themeLoad) &&
                           FindSymbol(library, "wl_cursor_theme_destroy", c.themeDestroy) &&
                           FindSymbol(library, "wl_cursor_theme_get_cursor", c.themeGetCursor) &&
                           FindSymbol(library, "wl_cursor_image_get_buffer", c.imageGetBuffer);
        return found ? &c : nullptr;
    }();
    return calls;
}

// The theme's size in points: the desktop's setting, else the common 24.
int ThemeSize()
{
    const char* size = std::getenv("XCURSOR_SIZE");
    const int points = size ? std::atoi(size) : 0;
    return points > 0 && points <= 256 ? points : 24;
}

} // namespace

WaylandCursor::WaylandCursor(wl_compositor* compositor, wl_shm* shm)
    : m_Compositor(compositor)
    , m_Shm(shm)
{}

WaylandCursor::~WaylandCursor()
{
    if (m_Surface)
        SendDestroy(m_Surface, WL_SURFACE_DESTROY);
    if (m_Theme)
        Cursors()->themeDestroy(m_Theme);
}

// The theme at the output's scale (its images hold device pixels); false without one.
bool WaylandCursor::Load(int scale)
{
    if (m_Theme && scale == m_Scale)
        return m_Arrow != nullptr;
    const CursorCalls* c = Cursors();
    if (!c)
        return false;
    if (m_Theme)
        c->themeDestroy(m_Theme);
    m_Scale = scale;
    // The library falls back to its own built-in arrow where no theme is installed.
    m_Theme = c->themeLoad(std::getenv("XCURSOR_THEME"), ThemeSize() * scale, m_Shm);
    m_Arrow = m_Theme ? c->themeGetCursor(m_Theme, "left_ptr") : nullptr;
    if (m_Theme && !m_Arrow)
        m_Arrow = c->themeGetCursor(m_Theme, "default");
    return m_Arrow != nullptr;
}

void WaylandCursor::Show(wl_pointer* pointer, uint32_t serial, int scale)
{
    if (!Load(scale) || m_Arrow->image_count == 0)
        return;
    const WaylandClient& w = *Wayland();
    wl_cursor_image* image = m_Arrow->images[0];
    wl_buffer* buffer = Cursors()->imageGetBuffer(image);
    if (!buffer)
        return;
    if (!m_Surface)
        m_Surface = reinterpret_cast<wl_surface*>(
            w.marshalConstructor(AsProxy(m_Compositor), WL_COMPOSITOR_CREATE_SURFACE, w.surfaceInterface, nullptr));
    if (!m_Surface)
        return;
    // wl_pointer.set_cursor: the hot spot in the surface's points.
    w.marshal(AsProxy(pointer), WL_POINTER_SET_CURSOR, serial, m_Surface,
              static_cast<int32_t>(image->hotspot_x) / scale, static_cast<int32_t>(image->hotspot_y) / scale);
    w.marshal(AsProxy(m_Surface), WL_SURFACE_SET_BUFFER_SCALE, scale);
    w.marshal(AsProxy(m_Surface), WL_SURFACE_ATTACH, buffer, 0, 0);
    w.marshal(AsProxy(m_Surface), WL_SURFACE_DAMAGE, 0, 0, static_cast<int32_t>(image->width),
              static_cast<int32_t>(image->height));
    w.marshal(AsProxy(m_Surface), WL_SURFACE_COMMIT);
}

} // namespace toolkit::platform
