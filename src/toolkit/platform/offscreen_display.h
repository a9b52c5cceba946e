// A display without a screen: it keeps what the window system asks of it (the windows, their
// titles, frames and places, the pixels presented) and hands out the events queued to it. The
// content check's pictures draw the real menu on it; in-process tests drive windows through it
// (tests/fixtures/test_display.h adds what only they ask of it). Installed with UseDisplay before
// the first window is made.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "toolkit/platform/display.h"

namespace toolkit::platform {

class OffscreenDisplay : public Display {
public:
    struct Window {
        std::string title;
        CRect rect;
        bool framed = false;
        bool shown = false;
        NativeWindow owner = 0;            // the window it belongs to (SetOwner)
        std::vector<std::uint32_t> pixels; // what was presented, rows of rect.Width()
    };

    explicit OffscreenDisplay(CSize screen = CSize(1024, 768))
        : m_Screen(screen)
    {}

    bool Start() override;
    bool IsStarted() const override { return m_Started; }
    std::string FailureReason() const override { return ""; }
    CSize ScreenSize() override { return m_Screen; }
    CRect ScreenBounds() override { return CRect(CPoint(0, 0), m_Screen); }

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

    // What the window system made; null for a window that is not (or no longer) there.
    const Window* Find(NativeWindow window) const;
    // The ids of the windows that exist now, oldest first.
    std::vector<NativeWindow> Windows() const;

private:
    CSize m_Screen;
    bool m_Started = false;
    NativeWindow m_NextId = 1;
    std::map<NativeWindow, Window> m_Windows;

    mutable std::mutex m_Mutex; // guards the events and the wake: Wake and Inject come from any thread
    std::condition_variable m_Arrived;
    std::deque<Event> m_Events;
    bool m_Woken = false;
};

} // namespace toolkit::platform
