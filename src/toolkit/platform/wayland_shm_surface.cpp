// Shared-memory presentation of SDL's windows on Wayland (the buffers themselves: ShmBuffers).
// The buffers' release events come on a queue of ours; the frame callback on SDL's, so that SDL's
// own wait for events runs the commit that waited for it.
#include "toolkit/platform/wayland_shm_surface.h"

#include <SDL_syswm.h>

#include <cstring>
#include <map>
#include <memory>

#include "toolkit/platform/wayland_client.h"
#include "toolkit/platform/wayland_shm_buffers.h"
#include "toolkit/platform/wayland_window.h"

namespace toolkit::platform {

namespace {

// The compositor's shared-memory global, bound once on a queue of ours.
struct SharedMemory {
    // Its display and queue are handed to every ShmSurface's buffers, so the buffers' release
    // events arrive on this registry's queue and not on SDL's.
    PrivateRegistry registry;
    wl_shm* shm = nullptr;
};

// Set by Shm on its first success and kept until DropShm; it serves one display only, and Shm
// gives null for any other.
SharedMemory* g_Shm = nullptr;

void OnShmGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t)
{
    auto* shared = static_cast<SharedMemory*>(data);
    // Only the first wl_shm announced is bound, at version 1; once `shm` is set, later
    // announcements are skipped.
    if (!shared->shm && std::strcmp(interface, Wayland()->shmInterface->name) == 0)
        shared->shm = static_cast<wl_shm*>(shared->registry.Bind(name, Wayland()->shmInterface, 1));
}

// A removed global is ignored: the bound wl_shm is kept until DropShm.
void OnShmGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kShmRegistryListener = {OnShmGlobal, OnShmGlobalRemove};

SharedMemory* Shm(wl_display* display)
{
    if (g_Shm)
        return g_Shm->registry.display == display ? g_Shm : nullptr;
    auto shared = std::make_unique<SharedMemory>();
    if (!shared->registry.Open(display))
        return nullptr;
    Listen(shared->registry.registry, kShmRegistryListener, shared.get());
    // The roundtrip on the registry's own queue lets OnShmGlobal run for the globals announced by
    // then, so `shm` can be checked right after.
    Wayland()->roundtripQueue(display, shared->registry.queue);
    // Without shared memory nothing is kept and g_Shm stays null, so a later call tries again from
    // the start.
    if (!shared->shm) {
        shared->registry.Close();
        return nullptr;
    }
    // From here g_Shm owns the object; only DropShm frees it.
    g_Shm = shared.release();
    return g_Shm;
}

void DropShm()
{
    if (!g_Shm)
        return;
    // The wl_shm proxy is destroyed before the registry whose queue it was bound on is closed.
    if (g_Shm->shm)
        Wayland()->destroyProxy(AsProxy(g_Shm->shm));
    g_Shm->registry.Close();
    delete g_Shm;
    g_Shm = nullptr;
}

// SDL's window and the buffers of its wl_surface.
class ShmSurface {
public:
    ShmSurface(SDL_Window* window, SharedMemory* shm, wl_surface* surface)
        : m_Window(window)
        , m_Buffers(shm->registry.display, shm->registry.queue, shm->shm, surface)
    {}

    bool Lock(PixelTarget* target)
    {
        int width = 0, height = 0;
        // Device pixels, with the scale from WindowPixelScale: a 400×300 window drawn at 800×600
        // pixels locks an 800×600 buffer at scale 2.
        SDL_GetWindowSizeInPixels(m_Window, &width, &height);
        return m_Buffers.Lock(CSize(width, height), WindowPixelScale(m_Window), target);
    }
    void Show(const CRect& changed) { m_Buffers.Show(changed); }
    void Shown() { m_Buffers.Shown(); }
    void Hidden() { m_Buffers.Hidden(); }

private:
    SDL_Window* m_Window;
    ShmBuffers m_Buffers;
};

std::map<SDL_Window*, std::unique_ptr<ShmSurface>>& Surfaces()
{
    // Made on first use and never destroyed; StopAllShmPresentations only empties it.
    static auto* surfaces = new std::map<SDL_Window*, std::unique_ptr<ShmSurface>>;
    return *surfaces;
}

ShmSurface* Find(SDL_Window* window)
{
    const auto it = Surfaces().find(window);
    return it == Surfaces().end() ? nullptr : it->second.get();
}

} // namespace

bool StartShmPresentation(SDL_Window* window)
{
    // False for a null window, for any driver but SDL's Wayland one, or when no Wayland client is
    // loaded.
    if (!window || !OnWayland() || !Wayland())
        return false;
    // Starting a window twice keeps the buffers it already has.
    if (HasShmPresentation(window))
        return true;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in before it answers.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display ||
        !info.info.wl.surface)
        return false;
    // The shared-memory global is bound once; a window on a different display gets null here and
    // is not presented.
    SharedMemory* shm = Shm(info.info.wl.display);
    if (!shm)
        return false;
    // The buffers attach to the wl_surface that SDL made for the window.
    Surfaces()[window] = std::make_unique<ShmSurface>(window, shm, info.info.wl.surface);
    return true;
}

bool HasShmPresentation(SDL_Window* window) { return Find(window) != nullptr; }

bool LockShmPixels(SDL_Window* window, PixelTarget* target)
{
    ShmSurface* surface = Find(window);
    return surface && surface->Lock(target);
}

void ShowShmPixels(SDL_Window* window, const CRect& changed)
{
    if (ShmSurface* surface = Find(window))
        surface->Show(changed);
}

void ShmWindowShown(SDL_Window* window)
{
    if (ShmSurface* surface = Find(window))
        surface->Shown();
}

void ShmWindowHidden(SDL_Window* window)
{
    if (ShmSurface* surface = Find(window))
        surface->Hidden();
}

// Erasing destroys the ShmSurface and its buffers; an unknown window changes nothing.
void StopShmPresentation(SDL_Window* window) { Surfaces().erase(window); }

void StopAllShmPresentations()
{
    // Every window's buffers were made with the global's wl_shm and queue, so they are let go of
    // before DropShm destroys them.
    Surfaces().clear();
    DropShm();
}

} // namespace toolkit::platform
