// A display without a screen, for in-process tests: it keeps what the window system asks of it
// (the windows, their titles, frames and places, the pixels presented) and hands out the events
// a test queues. Installed with UseDisplay before the first window is made.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "toolkit/platform/display.h"

namespace toolkit::platform {

class FakeDisplay final : public Display {
public:
    struct Window {
        std::string title;
        CRect rect;
        bool framed = false;
        bool shown = false;
        NativeWindow owner = 0;            // the window it belongs to (SetOwner)
        std::vector<std::uint32_t> pixels; // what was presented, rows of rect.Width()
    };

    explicit FakeDisplay(CSize screen = CSize(1024, 768))
        : m_Screen(screen)
    {}

    bool Start() override;
    bool IsStarted() const override { return m_Started; }
    std::string FailureReason() const override { return m_Refusal; }
    CSize ScreenSize() override { return m_Screen; }
    CRect ScreenBounds() override { return CRect(m_Origin, m_Screen); }

    NativeWindow CreateTopLevel(const std::string& title, const CRect& rect, bool framed) override;
    void DestroyTopLevel(NativeWindow window) override;
    void ShowTopLevel(NativeWindow window) override;
    void HideTopLevel(NativeWindow window) override;
    void SetTitle(NativeWindow window, const std::string& title) override;
    void MoveTopLevel(NativeWindow window, const CRect& rect) override;
    bool IsFramed(NativeWindow window) const override;
    void SetOwner(NativeWindow window, NativeWindow owner) override;
    bool LockPixels(NativeWindow window, PixelTarget* target) override;
    void ShowPixels(NativeWindow window, const CRect& changed) override;

    bool NextEvent(Event* event, int timeoutMs) override;
    void Wake() override;
    void Inject(const Event& event) override;
    void Shutdown() override { m_Started = false; }
    KeyRepeatPace KeyRepeat() override { return m_KeyRepeat; }

    // The desktop's key repeat from now on.
    void SetKeyRepeat(KeyRepeatPace pace) { m_KeyRepeat = pace; }

    // Puts the primary screen at `origin` of the desktop, as on a desktop of several monitors.
    void PlaceScreen(CPoint origin) { m_Origin = origin; }
    // From now on Start (a display that cannot be opened) or CreateTopLevel (a window that
    // cannot be made) fails, with `reason` as the display's words.
    void RefuseStart(const std::string& reason)
    {
        m_RefuseStart = true;
        m_Refusal = reason;
    }
    void RefuseWindows(const std::string& reason)
    {
        m_RefuseWindows = true;
        m_Refusal = reason;
    }

    // What the window system made; null for a window that is not (or no longer) there.
    const Window* Find(NativeWindow window) const;
    // The ids of the windows that exist now, oldest first.
    std::vector<NativeWindow> Windows() const;
    // How many times a window was presented to, in all, and the part shown the last time.
    int PresentCount() const { return m_Presents; }
    CRect LastShown() const { return m_LastShown; }
    // How many times the window system asked for the next event (waiting or not), in all: what
    // tells a loop that sleeps between timers from one that spins.
    int NextEventCount() const;

private:
    CSize m_Screen;
    CPoint m_Origin;
    bool m_Started = false;
    bool m_RefuseStart = false;
    bool m_RefuseWindows = false;
    std::string m_Refusal;
    NativeWindow m_NextId = 1;
    std::map<NativeWindow, Window> m_Windows;
    int m_Presents = 0;
    CRect m_LastShown;
    KeyRepeatPace m_KeyRepeat;

    mutable std::mutex m_Mutex; // guards the events and the wake: Wake and Inject come from any thread
    std::condition_variable m_Arrived;
    std::deque<Event> m_Events;
    bool m_Woken = false;
    int m_NextEventCalls = 0;
};

} // namespace toolkit::platform
