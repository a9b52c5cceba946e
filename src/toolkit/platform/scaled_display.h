// A display that shows the program's windows enlarged by a whole factor on another display (the
// real one): the program is told of a smaller screen (ScreenScale), its windows are placed and
// presented enlarged, and mouse positions come back divided, so everything the program computes
// stays in its own pixels. At 1 x in full screen it passes everything through unchanged.
#pragma once

#include <map>
#include <mutex>

#include "toolkit/platform/display.h"

namespace toolkit::platform {

class ScaledDisplay final : public Display {
public:
    ScaledDisplay(Display& real, const ScaleRequest& request)
        : m_Real(real)
        , m_Request(request)
    {}

    // The scale in use (worked out from the real screen on first need).
    ScreenScale Scale();

    bool Start() override { return m_Real.Start(); }
    bool IsStarted() const override { return m_Real.IsStarted(); }
    std::string FailureReason() const override { return m_Real.FailureReason(); }
    CSize ScreenSize() override;
    // The real primary screen's corner, with the logical screen's size.
    CRect ScreenBounds() override;
    bool CanBeSeen() const override { return m_Real.CanBeSeen(); }
    KeyRepeatPace KeyRepeat() override { return m_Real.KeyRepeat(); }

    NativeWindow CreateTopLevel(const std::string& title, const CRect& rect, bool framed) override;
    void DestroyTopLevel(NativeWindow window) override;
    void ShowTopLevel(NativeWindow window) override { m_Real.ShowTopLevel(window); }
    void HideTopLevel(NativeWindow window) override { m_Real.HideTopLevel(window); }
    void SetTitle(NativeWindow window, const std::string& title) override { m_Real.SetTitle(window, title); }
    void MoveTopLevel(NativeWindow window, const CRect& rect) override;
    bool IsFramed(NativeWindow window) const override { return m_Real.IsFramed(window); }
    void SetOwner(NativeWindow window, NativeWindow owner) override { m_Real.SetOwner(window, owner); }

    void Present(NativeWindow window, const std::uint32_t* pixels, int width, int height,
                 const CRect& changed) override;
    bool LockPixels(NativeWindow window, PixelTarget* target) override { return m_Real.LockPixels(window, target); }
    void ShowPixels(NativeWindow window, const CRect& changed) override { m_Real.ShowPixels(window, changed); }

    bool NextEvent(Event* event, int timeoutMs) override;
    void Wake() override { m_Real.Wake(); }
    // Takes a mouse or finger position in the program's pixels, like the events it hands out.
    void Inject(const Event& event) override;
    void Shutdown() override { m_Real.Shutdown(); }

private:
    // A mouse or touch event: one with a place in a window.
    bool IsMouse(const Event& e) const;
    // Where a window at `rect` (desktop coordinates of the program) lands on the real desktop.
    ScaledWindow PlaceOnDesktop(const CRect& rect);
    // The window's place, or null; under m_Mutex.
    const ScaledWindow* Placed(NativeWindow window) const;

    Display& m_Real;
    ScaleRequest m_Request;
    bool m_Scaled = false; // the scale was worked out
    ScreenScale m_Scale;
    mutable std::mutex m_Mutex; // the windows' places: Inject comes from any thread
    std::map<NativeWindow, ScaledWindow> m_Windows;
};

} // namespace toolkit::platform
