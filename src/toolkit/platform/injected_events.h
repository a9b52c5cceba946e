// Events handed to a display from any thread (Display::Inject), kept in order until its event loop
// takes them: each display driver keeps one of these and looks at it before its own events.
#pragma once

#include <deque>
#include <mutex>

#include "toolkit/platform/display.h"

namespace toolkit::platform {

class InjectedEvents {
public:
    void Push(const Event& event)
    {
        std::lock_guard lock(m_Mutex);
        m_Events.push_back(event);
    }

    // The oldest event left, into *event; false when there is none.
    bool Take(Event* event)
    {
        std::lock_guard lock(m_Mutex);
        if (m_Events.empty())
            return false;
        *event = m_Events.front();
        m_Events.pop_front();
        return true;
    }

private:
    std::mutex m_Mutex;
    std::deque<Event> m_Events;
};

} // namespace toolkit::platform
