// The off-screen display: windows as records, presented pixels kept, events from a queue.
#include "toolkit/platform/offscreen_display.h"

#include <algorithm>
#include <chrono>

namespace toolkit::platform {

bool OffscreenDisplay::Start()
{
    // The off-screen display always starts, and FailureReason is always empty.
    m_Started = true;
    return true;
}

NativeWindow OffscreenDisplay::CreateTopLevel(const std::string& title, const CRect& rect, bool framed)
{
    // Ids count up from 1 and are not reused after DestroyTopLevel, so a stale id finds no window.
    const NativeWindow id = m_NextId++;
    Window& w = m_Windows[id];
    w.title = title;
    w.rect = rect;
    w.framed = framed;
    // Each side counts as at least 1, so a 0 x 0 rect still gets one zero pixel and LockPixels
    // always has a buffer to hand out.
    w.pixels.assign(static_cast<std::size_t>(std::max(rect.Width(), 1)) * std::max(rect.Height(), 1), 0);
    return id;
}

// Erasing an unknown id does nothing. Afterwards Find returns null and the other calls ignore the
// id.
void OffscreenDisplay::DestroyTopLevel(NativeWindow window) { m_Windows.erase(window); }

void OffscreenDisplay::ShowTopLevel(NativeWindow window)
{
    if (auto it = m_Windows.find(window); it != m_Windows.end())
        it->second.shown = true;
}

void OffscreenDisplay::HideTopLevel(NativeWindow window)
{
    if (auto it = m_Windows.find(window); it != m_Windows.end())
        it->second.shown = false;
}

void OffscreenDisplay::SetTitle(NativeWindow window, const std::string& title)
{
    if (auto it = m_Windows.find(window); it != m_Windows.end())
        it->second.title = title;
}

void OffscreenDisplay::MoveTopLevel(NativeWindow window, const CRect& rect)
{
    auto it = m_Windows.find(window);
    if (it == m_Windows.end())
        return;
    it->second.rect = rect;
    // The new size gets a new zeroed buffer, so what was drawn before the move is gone.
    it->second.pixels.assign(static_cast<std::size_t>(std::max(rect.Width(), 1)) * std::max(rect.Height(), 1), 0);
}

void OffscreenDisplay::SetOwner(NativeWindow window, NativeWindow owner)
{
    if (auto it = m_Windows.find(window); it != m_Windows.end())
        it->second.owner = owner;
}

bool OffscreenDisplay::IsFramed(NativeWindow window) const
{
    const Window* w = Find(window);
    return w && w->framed;
}

bool OffscreenDisplay::LockPixels(NativeWindow window, PixelTarget* target)
{
    auto it = m_Windows.find(window);
    if (it == m_Windows.end())
        return false;
    Window& w = it->second;
    // The pointer is into the record's buffer, so a later move or destroy can leave it dangling.
    // Rows are packed, so pitch equals width.
    target->pixels = w.pixels.data();
    target->width = std::max(w.rect.Width(), 1);
    target->height = std::max(w.rect.Height(), 1);
    target->pitch = target->width;
    return true;
}

// The pixels are in the window's record as soon as they are drawn: nothing is left to show.
void OffscreenDisplay::ShowPixels(NativeWindow, const CRect&) {}

bool OffscreenDisplay::NextEvent(Event* event, int timeoutMs)
{
    std::unique_lock lock(m_Mutex);
    // Ready on a queued event or a pending wake. The predicate also covers one that came before
    // the wait began.
    auto ready = [this] { return !m_Events.empty() || m_Woken; };
    // A negative timeout waits without limit, a positive one up to that many ms, and zero only
    // polls.
    if (timeoutMs < 0)
        m_Arrived.wait(lock, ready);
    else if (timeoutMs > 0)
        m_Arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    // Queued events come before a wake.
    if (!m_Events.empty()) {
        *event = m_Events.front();
        m_Events.pop_front();
        return true;
    }
    if (m_Woken) {
        // The wake is handed out once, as a default Event. Several Wakes before one call give one
        // such event.
        m_Woken = false;
        *event = Event{};
        return true;
    }
    // The timeout ran out with nothing to hand out.
    return false;
}

void OffscreenDisplay::Wake()
{
    {
        std::lock_guard lock(m_Mutex);
        m_Woken = true;
    }
    // Notified after the lock is released, so the waiter can take the lock at once.
    m_Arrived.notify_all();
}

void OffscreenDisplay::Inject(const Event& event)
{
    {
        std::lock_guard lock(m_Mutex);
        m_Events.push_back(event);
    }
    m_Arrived.notify_all();
}

const OffscreenDisplay::Window* OffscreenDisplay::Find(NativeWindow window) const
{
    const auto it = m_Windows.find(window);
    return it == m_Windows.end() ? nullptr : &it->second;
}

std::vector<NativeWindow> OffscreenDisplay::Windows() const
{
    std::vector<NativeWindow> ids;
    // Map order is id order, and ids only grow, so the list is oldest first.
    for (const auto& [id, w] : m_Windows)
        ids.push_back(id);
    return ids;
}

} // namespace toolkit::platform
