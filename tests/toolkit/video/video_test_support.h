// Shared by the video control's tests: plays a control inside a real offscreen window and watches what
// the window shows and what its parent hears.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "tests/fixtures/notice_frame.h"
#include "tests/fixtures/test_window.h"
#include "tests/fixtures/video_writer.h"
#include "toolkit/window/window_driving.h"
#include "toolkit/media/mciwnd.h"
#include "toolkit/window/window_api.h"

namespace video_test {

using Clock = std::chrono::steady_clock;

// Where the control sits in the 800 x 600 test window.
constexpr int kLeft = 80;
constexpr int kTop = 60;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr DWORD kIntroStyle = MCIWNDF_NOAUTOSIZEWINDOW | MCIWNDF_NOPLAYBAR | MCIWNDF_NOMENU | MCIWNDF_NOTIFYMODE;

inline bool Near(COLORREF c, const fixtures::Rgb& want, int tolerance = 60)
{
    return std::abs(GetRValue(c) - want.r) <= tolerance && std::abs(GetGValue(c) - want.g) <= tolerance &&
           std::abs(GetBValue(c) - want.b) <= tolerance;
}

// One change of picture the test saw: the index of the first expected frame that matches both halves
// at or after the previous one, and when it was seen.
struct Seen {
    size_t frame;
    Clock::time_point when;
};

// Pumps the loop in small steps until the parent has heard the stopped mode (or the time is up),
// noting every new picture the window shows. `onStep` runs after each step.
inline std::vector<Seen> WatchUntilStopped(const fixtures::TestWindow& window, const fixtures::NoticeFrame& frame,
                                           const std::vector<fixtures::FrameHalves>& expected,
                                           std::chrono::milliseconds limit = std::chrono::milliseconds(15000),
                                           const std::function<void()>& onStep = {})
{
    std::vector<Seen> seen;
    const auto end = Clock::now() + limit;
    while (frame.Count(MCI_MODE_STOP) == 0 && Clock::now() < end) {
        toolkit::window::PumpMessagesFor(3);
        if (onStep)
            onStep();
        const COLORREF left = window.PixelAt(kLeft + kWidth / 4, kTop + kHeight / 2);
        const COLORREF right = window.PixelAt(kLeft + 3 * kWidth / 4, kTop + kHeight / 2);
        const size_t from = seen.empty() ? 0 : seen.back().frame;
        for (size_t i = from; i < expected.size(); ++i) {
            if (Near(left, expected[i].left) && Near(right, expected[i].right)) {
                if (seen.empty() || i != seen.back().frame)
                    seen.push_back(Seen{i, Clock::now()});
                break;
            }
        }
    }
    return seen;
}

// The picture the window shows now: the index of the first expected frame at or after `from` that
// matches both halves, or none.
inline std::optional<size_t> PictureShown(const fixtures::TestWindow& window,
                                          const std::vector<fixtures::FrameHalves>& expected, size_t from = 0)
{
    const COLORREF left = window.PixelAt(kLeft + kWidth / 4, kTop + kHeight / 2);
    const COLORREF right = window.PixelAt(kLeft + 3 * kWidth / 4, kTop + kHeight / 2);
    for (size_t i = from; i < expected.size(); ++i)
        if (Near(left, expected[i].left) && Near(right, expected[i].right))
            return i;
    return std::nullopt;
}

// Records every picture a video control paints, the moment it is painted: the control's window
// procedure is wrapped, and after each of its paints the window is looked at. Nothing is missed
// however slowly the test's own loop runs; one recorder at a time.
class PaintedPictures {
public:
    PaintedPictures(const fixtures::TestWindow& window, HWND control, std::vector<fixtures::FrameHalves> expected)
        : m_Window(window)
        , m_Control(control)
        , m_Expected(std::move(expected))
    {
        s_Current = this;
        m_Original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintedPictures::Procedure)));
    }
    ~PaintedPictures()
    {
        if (IsWindow(m_Control))
            SetWindowLongPtr(m_Control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_Original));
        s_Current = nullptr;
    }
    PaintedPictures(const PaintedPictures&) = delete;
    PaintedPictures& operator=(const PaintedPictures&) = delete;

    // Each change of picture, in the order painted.
    const std::vector<video_test::Seen>& Pictures() const { return m_Seen; }

private:
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        PaintedPictures* self = s_Current;
        const LRESULT result = CallWindowProc(self->m_Original, hwnd, message, wParam, lParam);
        if (message == WM_PAINT) {
            const size_t from = self->m_Seen.empty() ? 0 : self->m_Seen.back().frame;
            const auto shown = PictureShown(self->m_Window, self->m_Expected, from);
            if (shown && (self->m_Seen.empty() || *shown != self->m_Seen.back().frame))
                self->m_Seen.push_back(video_test::Seen{*shown, Clock::now()});
        }
        return result;
    }

    static inline PaintedPictures* s_Current = nullptr;
    const fixtures::TestWindow& m_Window;
    HWND m_Control;
    std::vector<fixtures::FrameHalves> m_Expected;
    WNDPROC m_Original = nullptr;
    std::vector<video_test::Seen> m_Seen;
};

// Pumps the loop until the window's control shows a picture of `expected` other than the first
// (the play is under way: a picture may be skipped on a busy machine, so any later one will do), the
// parent has heard the stopped mode, or the time is up; whether such a picture showed.
inline bool PumpUntilPastTheFirstPicture(const fixtures::TestWindow& window, const fixtures::NoticeFrame& frame,
                                         const std::vector<fixtures::FrameHalves>& expected,
                                         std::chrono::milliseconds limit = std::chrono::milliseconds(10000))
{
    const auto shown = [&] {
        const COLORREF left = window.PixelAt(kLeft + kWidth / 4, kTop + kHeight / 2);
        const COLORREF right = window.PixelAt(kLeft + 3 * kWidth / 4, kTop + kHeight / 2);
        for (const fixtures::FrameHalves& picture : expected)
            if (!(picture.left == expected.front().left && picture.right == expected.front().right) &&
                Near(left, picture.left) && Near(right, picture.right))
                return true;
        return false;
    };
    const auto end = Clock::now() + limit;
    while (!shown() && frame.Count(MCI_MODE_STOP) == 0 && Clock::now() < end)
        toolkit::window::PumpMessagesFor(3);
    return shown();
}

inline HWND CreateControl(const fixtures::TestWindow& window, const std::string& path, DWORD style = kIntroStyle)
{
    HWND control = MCIWndCreate(window.Hwnd(), nullptr, style, path.c_str());
    if (control)
        MoveWindow(control, kLeft, kTop, kWidth, kHeight, FALSE);
    return control;
}

// Plays `path` in another control of the same window to its end. Its stop notice comes after the
// time at which any play of the same video started before it would have ended: what the parent has
// heard by then is all an earlier play would ever say. Returns the control (destroyed already).
inline HWND PlayWitnessToTheEnd(const fixtures::TestWindow& window, fixtures::NoticeFrame& frame,
                                const std::string& path)
{
    HWND witness = MCIWndCreate(window.Hwnd(), nullptr, kIntroStyle, path.c_str());
    if (!witness)
        return nullptr;
    const auto stopsBefore = frame.Count(MCI_MODE_STOP);
    SendMessage(witness, MCI_PLAY);
    const auto end = Clock::now() + std::chrono::milliseconds(15000);
    while (frame.Count(MCI_MODE_STOP) == stopsBefore && Clock::now() < end)
        toolkit::window::PumpMessagesFor(3);
    DestroyWindow(witness);
    return witness;
}

inline double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace video_test
