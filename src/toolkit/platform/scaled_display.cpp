// The enlarging display: logical screen and places out, enlarged pixels in, divided mouse and
// finger positions back.
#include "toolkit/platform/scaled_display.h"

namespace toolkit::platform {

ScreenScale ScaledDisplay::Scale()
{
    // Worked out once the real screen reports a size. Until then each call recomputes from the
    // real display.
    if (!m_Scaled) {
        const CSize screen = m_Real.ScreenSize();
        m_Scale = ScreenScale(m_Request, screen);
        // An unknown screen (no display yet) is asked again next time.
        m_Scaled = screen.cx > 0 && screen.cy > 0;
    }
    return m_Scale;
}

CSize ScaledDisplay::ScreenSize()
{
    const ScreenScale scale = Scale();
    // Before the scale is known, the real size passes through unchanged.
    return m_Scaled ? scale.LogicalScreen() : m_Real.ScreenSize();
}

CRect ScaledDisplay::ScreenBounds()
{
    const CRect real = m_Real.ScreenBounds();
    // On a real primary screen at (1920, 0), the bounds start there but have the logical size.
    return CRect(real.TopLeft(), ScreenSize());
}

ScaledWindow ScaledDisplay::PlaceOnDesktop(const CRect& rect)
{
    // The scale works on the primary screen's own coordinates.
    const CPoint origin = m_Real.ScreenBounds().TopLeft();
    // For a primary screen at (1920, 0), a rect at (1930, 20) goes to Place as (10, 20), and the
    // physical result is shifted back by 1920.
    CRect onScreen = rect;
    onScreen.OffsetRect(-origin.x, -origin.y);
    ScaledWindow placed = Scale().Place(onScreen);
    placed.physical.OffsetRect(origin);
    return placed;
}

NativeWindow ScaledDisplay::CreateTopLevel(const std::string& title, const CRect& rect, bool framed)
{
    const ScreenScale scale = Scale();
    const ScaledWindow placed = PlaceOnDesktop(rect);
    // In a window of its own the program's full-screen window becomes a normal, framed one.
    const NativeWindow window = m_Real.CreateTopLevel(title, placed.physical, framed || scale.Windowed());
    // A zero id means the real display made no window, so nothing is recorded.
    if (window) {
        std::lock_guard lock(m_Mutex);
        m_Windows[window] = placed;
    }
    return window;
}

void ScaledDisplay::DestroyTopLevel(NativeWindow window)
{
    {
        std::lock_guard lock(m_Mutex);
        // The place goes first, so a later event for this id finds no place and passes through
        // unscaled.
        m_Windows.erase(window);
    }
    m_Real.DestroyTopLevel(window);
}

void ScaledDisplay::MoveTopLevel(NativeWindow window, const CRect& rect)
{
    const ScaledWindow placed = PlaceOnDesktop(rect);
    {
        std::lock_guard lock(m_Mutex);
        // The new place is recorded before the real move, so events from the moved window are
        // converted with it.
        m_Windows[window] = placed;
    }
    m_Real.MoveTopLevel(window, placed.physical);
}

void ScaledDisplay::Present(NativeWindow window, const std::uint32_t* pixels, int width, int height,
                            const CRect& changed)
{
    // Only the inset is copied under the lock. Scaling and the real display's calls run without
    // it, so Inject on another thread is not held up by drawing.
    CPoint inset;
    {
        std::lock_guard lock(m_Mutex);
        const ScaledWindow* placed = Placed(window);
        if (!placed)
            return;
        inset = placed->inset;
    }
    PixelTarget target;
    // Nothing is drawn when the real window cannot be locked.
    if (!m_Real.LockPixels(window, &target))
        return;
    // ScaleRect enlarges the changed part by the factor into the real window's pixels and returns
    // the physical area written. An empty area skips ShowPixels.
    const CRect written = ScaleRect(pixels, width, height, changed, m_Scale.Factor(), inset, target);
    if (!written.IsRectEmpty())
        m_Real.ShowPixels(window, written);
}

bool ScaledDisplay::NextEvent(Event* event, int timeoutMs)
{
    if (!m_Real.NextEvent(event, timeoutMs))
        return false;
    // Only mouse and touch events carry window positions. For a window without a recorded place,
    // the position passes through unchanged.
    if (IsMouse(*event)) {
        std::lock_guard lock(m_Mutex);
        if (const ScaledWindow* placed = Placed(event->window)) {
            const CPoint p = m_Scale.ToLogical(*placed, CPoint(event->x, event->y));
            event->x = p.x;
            event->y = p.y;
        }
    }
    return true;
}

void ScaledDisplay::Inject(const Event& event)
{
    // Turned into physical positions, the kind the real display's own events carry, so NextEvent
    // converts it back like any other.
    Event e = event;
    if (IsMouse(e)) {
        std::lock_guard lock(m_Mutex);
        if (const ScaledWindow* placed = Placed(e.window)) {
            const CPoint p = m_Scale.ToPhysical(*placed, CPoint(e.x, e.y));
            e.x = p.x;
            e.y = p.y;
        }
    }
    m_Real.Inject(e);
}

bool ScaledDisplay::IsMouse(const Event& e) const
{
    // Touch events count too, since they also carry a place in a window.
    switch (e.kind) {
    case EventKind::MouseMove:
    case EventKind::ButtonDown:
    case EventKind::ButtonUp:
    case EventKind::TouchDown:
    case EventKind::TouchMove:
    case EventKind::TouchUp: return true;
    default: return false;
    }
}

const ScaledWindow* ScaledDisplay::Placed(NativeWindow window) const
{
    // Callers must hold m_Mutex, and the pointer is good only while they do.
    const auto it = m_Windows.find(window);
    return it == m_Windows.end() ? nullptr : &it->second;
}

} // namespace toolkit::platform
