// A Wayland surface's pixels in shared-memory buffers of our own (wl_shm), so that no renderer,
// texture or GL context is made for them. Up to three buffers of one memory file, each reused once
// the compositor released it; a commit waits for the compositor's frame callback (changes meanwhile
// gather in the buffer being drawn), and only the changed rectangles are damaged. On an output with
// a scale the buffer holds device pixels with the matching buffer scale, so nothing is smoothed.
// Used by both Wayland paths: SDL's windows (wayland_shm_surface.h) and our own driver's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/base/geometry.h"
#include "toolkit/platform/screen_scale.h"
#include "toolkit/platform/wayland_client.h"

namespace toolkit::platform {

// The parts of `rect` outside every rectangle of `cut`, as rectangles that do not overlap.
std::vector<CRect> Uncovered(const CRect& rect, const std::vector<CRect>& cut);

class ShmBuffers {
public:
    // The buffers' events (release, frame done) are read by dispatching `queue` of `display`; the
    // surface's proxy must use that queue or one its owner dispatches.
    ShmBuffers(wl_display* display, wl_event_queue* queue, wl_shm* shm, wl_surface* surface);
    ShmBuffers(const ShmBuffers&) = delete;
    ShmBuffers& operator=(const ShmBuffers&) = delete;
    ~ShmBuffers();

    // The device pixels (`size`, at buffer `scale`) to draw into, holding the newest picture, in a
    // buffer the compositor does not read; false when none can be had.
    bool Lock(CSize size, int scale, PixelTarget* target);
    // Shows the `changed` part of what was drawn since Lock (at the next frame callback).
    void Show(const CRect& changed);
    // The surface may show a buffer now (it was mapped, or configured); it gets the newest picture.
    void Shown();
    // The surface is unmapped: nothing is committed until Shown.
    void Hidden();
    // Whether a picture was handed to the surface since Shown (the compositor maps it then).
    bool HasPicture() const { return m_Shown && m_Pictured; }
    // Another surface (or none) gets the pictures from now on, the buffers kept.
    void SetSurface(wl_surface* surface);

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        std::uint32_t* pixels = nullptr;
        bool busy = false; // the compositor may read it
        CRect stale;       // where it lags behind the newest picture
    };
    static constexpr int kMaxBuffers = 3; // one shown, one being drawn, one not let go of yet

    bool Fit(CSize size, int scale);
    int TakeFreeBuffer();
    bool MakeBuffer(Buffer& buffer);
    void BringUpToDate(Buffer& buffer);
    void Commit();
    void DropFrame();
    void DropBuffers();
    uint32_t SurfaceVersion() const;
    static void OnRelease(void* data, wl_buffer*);
    static void OnFrameDone(void* data, wl_callback*, uint32_t);

    wl_display* m_Display;
    wl_event_queue* m_Queue;
    wl_shm* m_ShmGlobal;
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
    bool m_ScaleSent = false;
    int m_Drawing = -1;         // the buffer being drawn into, not the compositor's
    int m_Latest = -1;          // the buffer holding the newest picture
    CRect m_Owed;               // drawn into m_Drawing, not yet committed
    std::vector<CRect> m_Drawn; // the same, each part as drawn
    wl_callback* m_Frame = nullptr;
    bool m_Shown = false;
    bool m_Pictured = false;
};

} // namespace toolkit::platform
