// Shared-memory presentation on Wayland: the buffers, their reuse, the frame pacing and damage.
// The buffers' release events come on a queue of ours; the frame callback on SDL's, so that SDL's
// own wait for events runs the commit that waited for it.
#include "toolkit/platform/wayland_shm_surface.h"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "toolkit/platform/wayland_client.h"
#include "toolkit/platform/wayland_window.h"

namespace toolkit::platform {

namespace {

// One buffer shown, one being drawn, and one the compositor has not let go of yet.
constexpr int kMaxBuffers = 3;

// The compositor's shared-memory global, bound once on a queue of ours.
struct SharedMemory {
    PrivateRegistry registry;
    wl_shm* shm = nullptr;
};

SharedMemory* g_Shm = nullptr;

void OnShmGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t)
{
    auto* shared = static_cast<SharedMemory*>(data);
    if (!shared->shm && std::strcmp(interface, Wayland()->shmInterface->name) == 0)
        shared->shm = static_cast<wl_shm*>(shared->registry.Bind(name, Wayland()->shmInterface, 1));
}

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
    Wayland()->roundtripQueue(display, shared->registry.queue);
    if (!shared->shm) {
        shared->registry.Close();
        return nullptr;
    }
    g_Shm = shared.release();
    return g_Shm;
}

void DropShm()
{
    if (!g_Shm)
        return;
    if (g_Shm->shm)
        Wayland()->destroyProxy(AsProxy(g_Shm->shm));
    g_Shm->registry.Close();
    delete g_Shm;
    g_Shm = nullptr;
}

// Where commits are written down for a benchmark (the moment and the picture's middle pixel), when
// the environment names a file.
std::FILE* CommitLog()
{
    static std::FILE* log = [] {
        const char* path = std::getenv("TOOLKIT_WAYLAND_COMMIT_LOG");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    return log;
}

struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    bool busy = false; // the compositor may read it
    CRect stale;       // where it lags behind the newest picture
};

void OnRelease(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }

const wl_buffer_listener kBufferListener = {OnRelease};

class ShmSurface {
public:
    ShmSurface(SDL_Window* window, SharedMemory* shm, wl_surface* surface)
        : m_Window(window)
        , m_Shm(shm)
        , m_Surface(surface)
    {}
    ShmSurface(const ShmSurface&) = delete;
    ShmSurface& operator=(const ShmSurface&) = delete;
    ~ShmSurface()
    {
        DropFrame();
        DropBuffers();
    }

    bool Lock(PixelTarget* target)
    {
        if (!Fit())
            return false;
        if (m_Drawing < 0) {
            m_Drawing = TakeFreeBuffer();
            if (m_Drawing < 0)
                return false;
            BringUpToDate(m_Buffers[m_Drawing]);
        }
        target->pixels = m_Buffers[m_Drawing].pixels;
        target->width = m_Width;
        target->height = m_Height;
        target->pitch = m_Width;
        return true;
    }

    void Show(const CRect& changed)
    {
        if (m_Drawing < 0)
            return;
        CRect part;
        part.IntersectRect(changed, CRect(0, 0, m_Width, m_Height));
        m_Owed.UnionRect(m_Owed, part);
        Commit();
    }

    void Shown()
    {
        m_Shown = true;
        // A frame asked for before the window was hidden may never come.
        DropFrame();
        if (m_Drawing < 0 && m_Latest >= 0)
            m_Drawing = m_Latest; // shown again unchanged: the compositor let go of it when hidden
        m_Owed = CRect(0, 0, m_Width, m_Height);
        Commit();
    }

    void Hidden()
    {
        m_Shown = false;
        DropFrame();
    }

private:
    // Buffers of the window's device size, with its scale; false when none can be made.
    bool Fit()
    {
        int width = 0, height = 0;
        SDL_GetWindowSizeInPixels(m_Window, &width, &height);
        const int scale = WindowPixelScale(m_Window);
        if (width <= 0 || height <= 0)
            return false;
        if (m_Pool && width == m_Width && height == m_Height && scale == m_Scale)
            return true;
        DropBuffers();
        const WaylandClient& c = *Wayland();
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 4 * kMaxBuffers;
        if (bytes > 0x7fffffff) // the pool's size is a 32-bit number
            return false;
        m_File = memfd_create("window-pixels", MFD_CLOEXEC);
        if (m_File < 0 || ftruncate(m_File, static_cast<off_t>(bytes)) != 0) {
            DropBuffers();
            return false;
        }
        // The file is sized for every buffer at once; a page costs memory only once it is written.
        void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, m_File, 0);
        if (map == MAP_FAILED) {
            DropBuffers();
            return false;
        }
        m_Map = map;
        m_MapBytes = bytes;
        m_Pool = reinterpret_cast<wl_shm_pool*>(c.marshalConstructor(
            AsProxy(m_Shm->shm), WL_SHM_CREATE_POOL, c.shmPoolInterface, nullptr, m_File, static_cast<int32_t>(bytes)));
        if (!m_Pool) {
            DropBuffers();
            return false;
        }
        m_Width = width;
        m_Height = height;
        if (scale != m_Scale) {
            m_Scale = scale;
            c.marshal(AsProxy(m_Surface), WL_SURFACE_SET_BUFFER_SCALE, scale);
        }
        return true;
    }

    // A buffer the compositor does not read, the newest picture's first; -1 when none came.
    int TakeFreeBuffer()
    {
        const WaylandClient& c = *Wayland();
        for (int attempt = 0; attempt < 100; ++attempt) {
            c.dispatchQueuePending(m_Shm->registry.display, m_Shm->registry.queue);
            if (m_Latest >= 0 && !m_Buffers[m_Latest].busy)
                return m_Latest;
            for (int i = 0; i < m_Count; ++i)
                if (!m_Buffers[i].busy)
                    return i;
            // A release may be on its way: a roundtrip brings what the compositor said before it.
            if ((attempt > 0 || m_Count == 0) && m_Count < kMaxBuffers && MakeBuffer(m_Buffers[m_Count]))
                return m_Count++;
            if (attempt > 1)
                usleep(1000); // every buffer is on screen or queued: the compositor's next frame frees one
            c.roundtripQueue(m_Shm->registry.display, m_Shm->registry.queue);
        }
        return -1;
    }

    bool MakeBuffer(Buffer& buffer)
    {
        const WaylandClient& c = *Wayland();
        const auto index = static_cast<int>(&buffer - m_Buffers.data());
        const int stride = m_Width * 4;
        const int offset = index * stride * m_Height;
        buffer.buffer = reinterpret_cast<wl_buffer*>(c.marshalConstructor(AsProxy(m_Pool), WL_SHM_POOL_CREATE_BUFFER,
                                                                          c.bufferInterface, nullptr, offset, m_Width,
                                                                          m_Height, stride, WL_SHM_FORMAT_XRGB8888));
        if (!buffer.buffer)
            return false;
        Listen(buffer.buffer, kBufferListener, &buffer);
        buffer.pixels = reinterpret_cast<std::uint32_t*>(static_cast<char*>(m_Map) + offset);
        buffer.busy = false;
        buffer.stale = m_Latest >= 0 ? CRect(0, 0, m_Width, m_Height) : CRect();
        return true;
    }

    // Copies into `buffer` what changed in the newest picture since it was last shown.
    void BringUpToDate(Buffer& buffer)
    {
        if (m_Latest < 0 || &buffer == &m_Buffers[m_Latest] || buffer.stale.IsRectEmpty()) {
            buffer.stale = CRect();
            return;
        }
        const std::uint32_t* from = m_Buffers[m_Latest].pixels;
        const CRect& r = buffer.stale;
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(buffer.pixels + static_cast<std::size_t>(y) * m_Width + r.left,
                        from + static_cast<std::size_t>(y) * m_Width + r.left, static_cast<std::size_t>(r.Width()) * 4);
        buffer.stale = CRect();
    }

    // Hands the buffer drawn into to the compositor, unless it has not yet asked for a new frame.
    void Commit()
    {
        if (m_Drawing < 0 || m_Owed.IsRectEmpty() || !m_Shown || m_Frame)
            return;
        const WaylandClient& c = *Wayland();
        const uint32_t version = SurfaceVersion();
        Buffer& buffer = m_Buffers[m_Drawing];
        m_Frame = reinterpret_cast<wl_callback*>(
            c.marshalConstructor(AsProxy(m_Surface), WL_SURFACE_FRAME, c.callbackInterface, nullptr));
        if (m_Frame)
            Listen(m_Frame, kFrameListener, this);
        c.marshal(AsProxy(m_Surface), WL_SURFACE_ATTACH, buffer.buffer, 0, 0);
        if (version >= 4) {
            c.marshal(AsProxy(m_Surface), WL_SURFACE_DAMAGE_BUFFER, m_Owed.left, m_Owed.top, m_Owed.Width(),
                      m_Owed.Height());
        } else {
            // The surface's coordinates, rounded out.
            const int left = m_Owed.left / m_Scale, top = m_Owed.top / m_Scale;
            c.marshal(AsProxy(m_Surface), WL_SURFACE_DAMAGE, left, top, (m_Owed.right + m_Scale - 1) / m_Scale - left,
                      (m_Owed.bottom + m_Scale - 1) / m_Scale - top);
        }
        c.marshal(AsProxy(m_Surface), WL_SURFACE_COMMIT);
        c.flush(m_Shm->registry.display);
        if (std::FILE* log = CommitLog()) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            const std::uint32_t middle = buffer.pixels[static_cast<std::size_t>(m_Height / 2) * m_Width + m_Width / 2];
            std::fprintf(log, "%lld %06x\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                         middle & 0xffffffu);
            std::fflush(log);
        }
        buffer.busy = true;
        for (int i = 0; i < m_Count; ++i)
            if (i != m_Drawing)
                m_Buffers[i].stale.UnionRect(m_Buffers[i].stale, m_Owed);
        m_Latest = m_Drawing;
        m_Drawing = -1;
        m_Owed = CRect();
    }

    static void OnFrameDone(void* data, wl_callback*, uint32_t)
    {
        auto* self = static_cast<ShmSurface*>(data);
        self->DropFrame();
        self->Commit();
    }

    static constexpr wl_callback_listener kFrameListener = {OnFrameDone};

    uint32_t SurfaceVersion() const { return Wayland()->getVersion(AsProxy(m_Surface)); }

    void DropFrame()
    {
        if (m_Frame)
            Wayland()->destroyProxy(AsProxy(m_Frame));
        m_Frame = nullptr;
    }

    void DropBuffers()
    {
        for (Buffer& buffer : m_Buffers) {
            if (buffer.buffer)
                SendDestroy(buffer.buffer, WL_BUFFER_DESTROY);
            buffer = Buffer{};
        }
        if (m_Pool)
            SendDestroy(m_Pool, WL_SHM_POOL_DESTROY);
        m_Pool = nullptr;
        if (m_Map)
            munmap(m_Map, m_MapBytes);
        m_Map = nullptr;
        if (m_File >= 0)
            close(m_File);
        m_File = -1;
        m_Count = 0;
        m_Drawing = -1;
        m_Latest = -1;
        m_Owed = CRect();
        m_Width = m_Height = 0;
    }

    SDL_Window* m_Window;
    SharedMemory* m_Shm;
    wl_surface* m_Surface;
    int m_File = -1;
    void* m_Map = nullptr;
    std::size_t m_MapBytes = 0;
    wl_shm_pool* m_Pool = nullptr;
    std::array<Buffer, kMaxBuffers> m_Buffers;
    int m_Count = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_Scale = 1;
    int m_Drawing = -1; // the buffer being drawn into, not the compositor's
    int m_Latest = -1;  // the buffer holding the newest picture
    CRect m_Owed;       // drawn into m_Drawing, not yet committed
    wl_callback* m_Frame = nullptr;
    bool m_Shown = false;
};

std::map<SDL_Window*, std::unique_ptr<ShmSurface>>& Surfaces()
{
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
    if (!window || !OnWayland() || !Wayland())
        return false;
    if (HasShmPresentation(window))
        return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display ||
        !info.info.wl.surface)
        return false;
    SharedMemory* shm = Shm(info.info.wl.display);
    if (!shm)
        return false;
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

void StopShmPresentation(SDL_Window* window) { Surfaces().erase(window); }

void StopAllShmPresentations()
{
    Surfaces().clear();
    DropShm();
}

} // namespace toolkit::platform
