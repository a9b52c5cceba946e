// Shared-memory presentation on Wayland: the buffers, their reuse, the frame pacing and damage.
#include "toolkit/platform/wayland_shm_buffers.h"
#include "toolkit/base/rect_difference.h"

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace toolkit::platform {

namespace {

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

} // namespace

std::vector<CRect> Uncovered(const CRect& rect, const std::vector<CRect>& cut)
{
    std::vector<CRect> parts;
    if (!rect.IsRectEmpty())
        parts.push_back(rect);
    std::vector<CRect> left;
    for (const CRect& c : cut) {
        left.clear();
        for (const CRect& p : parts)
            base::AppendRectDifference(p, c, left);
        parts.swap(left);
    }
    return parts;
}

ShmBuffers::ShmBuffers(wl_display* display, wl_event_queue* queue, wl_shm* shm, wl_surface* surface)
    : m_Display(display)
    , m_Queue(queue)
    , m_ShmGlobal(shm)
    , m_Surface(surface)
{}

ShmBuffers::~ShmBuffers()
{
    DropFrame();
    DropBuffers();
}

bool ShmBuffers::Lock(CSize size, int scale, PixelTarget* target)
{
    if (!Fit(size, scale))
        return false;
    if (m_Drawing < 0) {
        m_Drawing = TakeFreeBuffer();
        if (m_Drawing < 0)
            return false;
        m_Drawn.clear();
    }
    target->pixels = m_Buffers[m_Drawing].pixels;
    target->width = m_Width;
    target->height = m_Height;
    target->pitch = m_Width;
    return true;
}

void ShmBuffers::Show(const CRect& changed)
{
    if (m_Drawing < 0)
        return;
    CRect part;
    part.IntersectRect(changed, CRect(0, 0, m_Width, m_Height));
    m_Owed.UnionRect(m_Owed, part);
    if (!part.IsRectEmpty())
        m_Drawn.push_back(part);
    Commit();
}

void ShmBuffers::Shown()
{
    m_Shown = true;
    m_Pictured = false;
    // A frame asked for before the surface was hidden may never come.
    DropFrame();
    if (m_Drawing < 0 && m_Latest >= 0)
        m_Drawing = m_Latest; // shown again unchanged: the compositor let go of it when hidden
    m_Owed = CRect(0, 0, m_Width, m_Height);
    Commit();
}

void ShmBuffers::Hidden()
{
    m_Shown = false;
    DropFrame();
}

void ShmBuffers::SetSurface(wl_surface* surface)
{
    DropFrame();
    m_Shown = false;
    m_Surface = surface;
    m_ScaleSent = false;
}

// Buffers of `size` device pixels with `scale`; false when none can be made.
bool ShmBuffers::Fit(CSize size, int scale)
{
    const int width = size.cx, height = size.cy;
    if (width <= 0 || height <= 0 || !m_Surface)
        return false;
    const WaylandClient& c = *Wayland();
    if (!m_Pool || width != m_Width || height != m_Height) {
        DropBuffers();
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
        m_Pool = reinterpret_cast<wl_shm_pool*>(c.marshalConstructor(AsProxy(m_ShmGlobal), WL_SHM_CREATE_POOL,
                                                                     c.shmPoolInterface, nullptr, m_File,
                                                                     static_cast<int32_t>(bytes)));
        if (!m_Pool) {
            DropBuffers();
            return false;
        }
        m_Width = width;
        m_Height = height;
    }
    if (scale != m_Scale || !m_ScaleSent) {
        m_Scale = scale;
        m_ScaleSent = true;
        c.marshal(AsProxy(m_Surface), WL_SURFACE_SET_BUFFER_SCALE, scale);
    }
    return true;
}

// A buffer the compositor does not read, the newest picture's first; -1 when none came.
int ShmBuffers::TakeFreeBuffer()
{
    const WaylandClient& c = *Wayland();
    for (int attempt = 0; attempt < 100; ++attempt) {
        c.dispatchQueuePending(m_Display, m_Queue);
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
        if (c.roundtripQueue(m_Display, m_Queue) < 0)
            return -1; // the connection is gone
    }
    return -1;
}

bool ShmBuffers::MakeBuffer(Buffer& buffer)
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
    static const wl_buffer_listener listener = {OnRelease};
    Listen(buffer.buffer, listener, &buffer);
    buffer.pixels = reinterpret_cast<std::uint32_t*>(static_cast<char*>(m_Map) + offset);
    buffer.busy = false;
    buffer.stale = m_Latest >= 0 ? CRect(0, 0, m_Width, m_Height) : CRect();
    return true;
}

// Copies into `buffer` what changed in the newest picture since it was last shown, except where it
// was just drawn anew (a list that glides redraws the same place every frame: copied, it would be
// written twice).
void ShmBuffers::BringUpToDate(Buffer& buffer)
{
    if (m_Latest < 0 || &buffer == &m_Buffers[m_Latest] || buffer.stale.IsRectEmpty()) {
        buffer.stale = CRect();
        return;
    }
    const std::uint32_t* from = m_Buffers[m_Latest].pixels;
    for (const CRect& r : Uncovered(buffer.stale, m_Drawn))
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(buffer.pixels + static_cast<std::size_t>(y) * m_Width + r.left,
                        from + static_cast<std::size_t>(y) * m_Width + r.left, static_cast<std::size_t>(r.Width()) * 4);
    buffer.stale = CRect();
}

// Hands the buffer drawn into to the compositor, unless it has not yet asked for a new frame.
void ShmBuffers::Commit()
{
    if (m_Drawing < 0 || m_Owed.IsRectEmpty() || !m_Shown || m_Frame || !m_Surface)
        return;
    const WaylandClient& c = *Wayland();
    const uint32_t version = SurfaceVersion();
    Buffer& buffer = m_Buffers[m_Drawing];
    BringUpToDate(buffer);
    m_Drawn.clear();
    m_Frame = reinterpret_cast<wl_callback*>(
        c.marshalConstructor(AsProxy(m_Surface), WL_SURFACE_FRAME, c.callbackInterface, nullptr));
    if (m_Frame) {
        static const wl_callback_listener listener = {OnFrameDone};
        Listen(m_Frame, listener, this);
    }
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
    c.flush(m_Display);
    m_Pictured = true;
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

void ShmBuffers::OnRelease(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }

void ShmBuffers::OnFrameDone(void* data, wl_callback*, uint32_t)
{
    auto* self = static_cast<ShmBuffers*>(data);
    self->DropFrame();
    self->Commit();
}

uint32_t ShmBuffers::SurfaceVersion() const { return Wayland()->getVersion(AsProxy(m_Surface)); }

void ShmBuffers::DropFrame()
{
    if (m_Frame)
        Wayland()->destroyProxy(AsProxy(m_Frame));
    m_Frame = nullptr;
}

void ShmBuffers::DropBuffers()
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
    m_Drawn.clear();
    m_Width = m_Height = 0;
}

} // namespace toolkit::platform
