// The test display: windows as records, presented pixels kept, events from a queue.
#include "toolkit/platform/fake_display.h"

#include <algorithm>
#include <chrono>

namespace toolkit::platform {

bool FakeDisplay::Start()
{
    // Start succeeds unless RefuseStart was called, and IsStarted reports the same outcome
    // afterwards.
    m_Started = !m_RefuseStart;
    return m_Started;
}

NativeWindow FakeDisplay::CreateTopLevel(const std::string& title, const CRect& rect, bool framed)
{
    // After RefuseWindows every window fails, and 0 is the answer for a window not made.
    if (m_RefuseWindows)
        return 0;
    // Ids count up from 1 and are never handed out again, so 0 is free to mean failure and a stale
    // id finds nothing rather than a newer window.
    const NativeWindow id = m_NextId++;
    Window& w = m_Windows[id];
    w.title = title;
    w.rect = rect;
    w.framed = framed;
    // The buffer holds width times height pixels, each side at least 1, all zero. A 0 x 10 rect
    // still gets 10 pixels, so LockPixels always has a buffer to hand out.
    w.pixels.assign(static_cast<std::size_t>(std::max(rect.Width(), 1)) * std::max(rect.Height(), 1), 0);
    return id;
}

// Erasing an unknown id does nothing. Afterwards Find returns null and the other calls ignore the
// id.
void FakeDisplay::DestroyTopLevel(NativeWindow window) { m_Windows.erase(window); }

void FakeDisplay::ShowTopLevel(NativeWindow window)
{
    if (auto it = m_Windows.find(window); it != m_Windows.end())
        it->second.shown = true;
}

void FakeDisplay::HideTopLevel(NativeWindow window)
{
    if (auto it = m_Windows.find(window); it != m_Windows.end())
        it->second.shown = false;
}

void FakeDisplay::SetTitle(NativeWindow window, const std::string& title)
{
    if (auto it = m_Windows.find(window); it != m_Windows.end())
        it->second.title = title;
}

void FakeDisplay::MoveTopLevel(NativeWindow window, const CRect& rect)
{
    auto it = m_Windows.find(window);
    if (it == m_Windows.end())
        return;
    it->second.rect = rect;
    // A move or resize drops what was presented: the buffer is rebuilt at the new size and zeroed,
    // with the same at-least-1 rule as CreateTopLevel.
    it->second.pixels.assign(static_cast<std::size_t>(std::max(rect.Width(), 1)) * std::max(rect.Height(), 1), 0);
}

void FakeDisplay::SetOwner(NativeWindow window, NativeWindow owner)
{
    if (auto it = m_Windows.find(window); it != m_Windows.end())
        it->second.owner = owner;
}

bool FakeDisplay::IsFramed(NativeWindow window) const
{
    const Window* w = Find(window);
    return w && w->framed;
}

bool FakeDisplay::LockPixels(NativeWindow window, PixelTarget* target)
{
    auto it = m_Windows.find(window);
    if (it == m_Windows.end())
        return false;
    Window& w = it->second;
    // The pointer is into the window's own buffer, so a later MoveTopLevel or DestroyTopLevel can
    // leave it dangling. Rows are packed, so pitch equals width.
    target->pixels = w.pixels.data();
    target->width = std::max(w.rect.Width(), 1);
    target->height = std::max(w.rect.Height(), 1);
    target->pitch = target->width;
    return true;
}

void FakeDisplay::ShowPixels(NativeWindow window, const CRect& changed)
{
    // Only presents to existing windows are counted, and the rectangle is kept as given.
    if (m_Windows.count(window) == 0)
        return;
    m_LastShown = changed;
    ++m_Presents;
}

bool FakeDisplay::NextEvent(Event* event, int timeoutMs)
{
    std::unique_lock lock(m_Mutex);
    ++m_NextEventCalls;
    // Ready when an event waits or Wake was called. The predicate also covers an event or wake
    // that came before the wait began.
    auto ready = [this] { return !m_Events.empty() || m_Woken; };
    // A negative timeout waits without limit, a positive one up to that many ms, and zero does not
    // wait at all.
    if (timeoutMs < 0)
        m_Arrived.wait(lock, ready);
    else if (timeoutMs > 0)
        m_Arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    // Queued events come before a wake, so a wake never hides an injected event.
    if (!m_Events.empty()) {
        *event = m_Events.front();
        m_Events.pop_front();
        return true;
    }
    if (m_Woken) {
        // A wake is reported once, as a default Event, and cleared. Several Wakes before one
        // NextEvent yield a single empty event.
        m_Woken = false;
        *event = Event{};
        return true;
    }
    // The timeout ran out with nothing queued and no wake.
    return false;
}

int FakeDisplay::NextEventCount() const
{
    // The counter is changed under the mutex by the thread in NextEvent, so it is read under it
    // too.
    std::lock_guard lock(m_Mutex);
    return m_NextEventCalls;
}

void FakeDisplay::Wake()
{
    {
        std::lock_guard lock(m_Mutex);
        m_Woken = true;
    }
    // The lock is released before notifying, so the woken waiter does not block on it at once.
    m_Arrived.notify_all();
}

void FakeDisplay::Inject(const Event& event)
{
    {
        std::lock_guard lock(m_Mutex);
        m_Events.push_back(event);
    }
    m_Arrived.notify_all();
}

const FakeDisplay::Window* FakeDisplay::Find(NativeWindow window) const
{
    const auto it = m_Windows.find(window);
    return it == m_Windows.end() ? nullptr : &it->second;
}

std::vector<NativeWindow> FakeDisplay::Windows() const
{
    std::vector<NativeWindow> ids;
    // std::map iterates in key order and ids only grow, so this is creation order.
    for (const auto& [id, w] : m_Windows)
        ids.push_back(id);
    return ids;
}

} // namespace toolkit::platform
