// Drawing the menu's moments through the main window itself, on the toolkit's off-screen display.
#include "app/check/tMenuMoments.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "app/ContentFiles.h"
#include "app/MainFrm.h"
#include "app/MainLayout.h"
#include "app/check/tCheckCapture.h"
#include "support/tErrorLog.h"
#include "support/tIntroDateKey.h"
#include "toolkit/base/virtual_keys.h"
#include "toolkit/media/video_module.h"
#include "toolkit/platform/offscreen_display.h"
#include "toolkit/platform/scaled_display.h"
#include "toolkit/platform/silent_audio.h"
#include "toolkit/system/clock.h"
#include "toolkit/system/path.h"
#include "toolkit/window/message_box.h"
#include "toolkit/window/window_driving.h"

namespace {

using toolkit::platform::EventKind;

// The buttons' corners, in area coordinates (as the main window places them).
const CPoint kQuitCorner(548, 363);
const CPoint kActionCorner(254, 305);
// Where the pointer rests while nothing is pointed at: on the menu's picture, clear of every
// button and of the list.
const CPoint kRestingPointer(5, 5);
// Long enough for any glide of one row and the selection's rest before the pane follows it.
constexpr unsigned kSettleMilliseconds = 1500;

// An environment variable set for as long as the object lives, then put back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value)
        : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (m_Old)
            ::setenv(m_Name, m_Old->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

// A folder of our own for what the menu writes while it runs (its registry, its error log),
// removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vestibule-pictures-XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_Path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// The error log goes to the scratch folder while the menu runs.
class ScopedLogPath {
public:
    explicit ScopedLogPath(const std::string& folder)
    {
        std::memcpy(m_Old, tErrorLog::s_LogPath, sizeof m_Old);
        const std::string path = folder + "/";
        tErrorLog::ComposeLogPath(tErrorLog::s_LogPath, sizeof tErrorLog::s_LogPath, path.c_str(), nullptr);
    }
    ~ScopedLogPath() { std::memcpy(tErrorLog::s_LogPath, m_Old, sizeof m_Old); }
    ScopedLogPath(const ScopedLogPath&) = delete;
    ScopedLogPath& operator=(const ScopedLogPath&) = delete;

private:
    char m_Old[tErrorLog::kPathSize];
};

class MomentTaker {
public:
    MomentTaker(toolkit::platform::OffscreenDisplay& display, int factor, tCheckCapture& capture, tMenuMoments& out,
                const tMomentSink& sink)
        : m_Display(display)
        , m_Factor(factor)
        , m_Capture(capture)
        , m_Out(out)
        , m_Sink(sink)
    {}

    void SetWindow(HWND hwnd) { m_Hwnd = hwnd; }

    // What the screen shows now, handed on as a moment.
    bool Take(std::string name, std::string caption, std::string file, int entry = -1)
    {
        TakeBoxes();
        toolkit::window::PresentAll();
        const auto* window = m_Display.Find(toolkit::window::NativeWindowOf(m_Hwnd));
        if (!window || window->pixels.empty())
            return false;
        tMenuMoment moment;
        moment.name = std::move(name);
        moment.caption = std::move(caption);
        moment.file = std::move(file);
        moment.entry = entry;
        moment.width = window->rect.Width();
        moment.height = window->rect.Height();
        moment.boxes = std::move(m_NewBoxes);
        m_NewBoxes.clear();
        const bool go = m_Sink(moment, window->pixels.data());
        m_Out.moments.push_back(std::move(moment));
        return go;
    }

    // The message boxes reported since the last look, each drawn as the toolkit draws it.
    void TakeBoxes()
    {
        for (const std::string& text : m_Capture.Take().boxes) {
            const int index = static_cast<int>(m_Out.boxes.size());
            m_Out.boxes.push_back(text);
            m_NewBoxes.push_back(index);
            toolkit::gdi::Surface box;
            const std::string name = "box-" + std::to_string(index + 1);
            m_Out.boxPictures.push_back("");
            if (!toolkit::window::PaintMessageBoxPicture(text.c_str(), MB_OK, CSize(kAreaWidth, kAreaHeight), box))
                continue;
            std::vector<std::uint32_t> enlarged = Enlarge(box);
            tMenuMoment moment;
            moment.name = name;
            moment.caption = "message box " + std::to_string(index + 1);
            moment.width = box.Width() * m_Factor;
            moment.height = box.Height() * m_Factor;
            m_Sink(moment, enlarged.data());
            m_Out.boxPictures.back() = name;
        }
    }

    // Input as the user makes it, in area coordinates.
    void Move(CPoint p) { toolkit::window::PushMouse(m_Hwnd, EventKind::MouseMove, p); }
    void Button(EventKind kind, CPoint p) { toolkit::window::PushMouse(m_Hwnd, kind, p); }
    void Key(UINT key)
    {
        toolkit::window::PushKey(m_Hwnd, key, true);
        toolkit::window::PushKey(m_Hwnd, key, false);
    }

private:
    std::vector<std::uint32_t> Enlarge(const toolkit::gdi::Surface& s) const
    {
        const int w = s.Width() * m_Factor;
        std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(s.Height() * m_Factor));
        for (int y = 0; y < s.Height() * m_Factor; ++y)
            for (int x = 0; x < w; ++x)
                out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                    s.At(x / m_Factor, y / m_Factor);
        return out;
    }

    toolkit::platform::OffscreenDisplay& m_Display;
    int m_Factor;
    tCheckCapture& m_Capture;
    tMenuMoments& m_Out;
    const tMomentSink& m_Sink;
    HWND m_Hwnd = nullptr;
    std::vector<int> m_NewBoxes;
};

void Settle() { toolkit::window::PumpMessagesFor(kSettleMilliseconds); }

// A button's three frames: at rest (the screen as it is), under the pointer, pressed. The press
// is let go away from the button, which starts nothing.
bool TakeButtonFrames(MomentTaker& taker, const std::string& name, const std::string& label, const char* file,
                      CPoint corner)
{
    const CPoint on = corner + CPoint(3, 3);
    if (!taker.Take(name + "-1", label + ": frame 1, at rest", file))
        return false;
    taker.Move(on);
    toolkit::window::PumpPendingMessages();
    if (!taker.Take(name + "-2", label + ": frame 2, under the pointer", file))
        return false;
    taker.Button(EventKind::ButtonDown, on);
    toolkit::window::PumpPendingMessages();
    if (!taker.Take(name + "-3", label + ": frame 3, pressed", file))
        return false;
    taker.Move(kRestingPointer);
    taker.Button(EventKind::ButtonUp, kRestingPointer);
    Settle();
    return true;
}

// The intro video as the menu's window shows it (the video control fills the area): its first
// picture, one a second and its last. Nothing when the video cannot be played (the report says why).
void TakeVideoStrip(int factor, const tMomentSink& sink, tMenuMoments& out)
{
    std::string error;
    const auto module = toolkit::media::AcquireVideoModule(error);
    if (!module)
        return;
    std::vector<std::uint32_t> enlarged;
    const auto still = [&](double time, const std::vector<std::uint32_t>& pixels) {
        const int whole = static_cast<int>(time * 1000.0 + 0.5);
        tMenuMoment moment;
        moment.name = "video-" + std::to_string(whole / 1000) + "." + std::to_string(whole % 1000 / 100) + "s";
        moment.caption = "the intro video at " + std::to_string(whole / 1000) + "." +
                         std::to_string(whole % 1000 / 100) + " s (played on the first start of each day)";
        moment.file = kAnimVideo;
        moment.width = kAreaWidth * factor;
        moment.height = kAreaHeight * factor;
        enlarged.resize(static_cast<std::size_t>(moment.width) * static_cast<std::size_t>(moment.height));
        for (int y = 0; y < moment.height; ++y)
            for (int x = 0; x < moment.width; ++x)
                enlarged[static_cast<std::size_t>(y) * static_cast<std::size_t>(moment.width) +
                         static_cast<std::size_t>(x)] =
                    pixels[static_cast<std::size_t>(y / factor) * kAreaWidth + static_cast<std::size_t>(x / factor)];
        const bool go = sink(moment, enlarged.data());
        out.moments.push_back(std::move(moment));
        return go;
    };
    module->stills(toolkit::system::ToPosixPath(kAnimVideo), 1.0, kAreaWidth, kAreaHeight, still, error);
}

std::string EntryCaption(const tCheckReport& report, int index)
{
    const tCheckedEntry& e = report.entries[static_cast<std::size_t>(index)];
    return "entry " + std::to_string(index + 1) + " selected: " + e.name;
}

} // namespace

tMenuMoments DrawMenuMoments(const tCheckReport& report, int factor, int entryLimit, const tMomentSink& sink)
{
    tMenuMoments out;
    ScratchFolder scratch;
    if (scratch.Path().empty()) {
        out.problem = "cannot make a scratch folder for the menu's registry";
        return out;
    }
    ScopedVariable registry("VESTIBULE_REGISTRY", scratch.Path() + "/registry.sqlite");
    ScopedVariable runtime("XDG_RUNTIME_DIR", scratch.Path());
    ScopedLogPath log(scratch.Path());
    toolkit::platform::MakeAudioSilent();

    // Today's video counts as seen: the pictures start at the intro picture, as the menu does on
    // every start after the first of the day.
    WriteIntroDateToday();

    // The displays live to the end of the program, as the window system may still ask them.
    auto* offscreen = new toolkit::platform::OffscreenDisplay(CSize(kAreaWidth * factor, kAreaHeight * factor));
    toolkit::platform::ScaleRequest scale;
    scale.factor = factor;
    scale.content = CSize(kAreaWidth, kAreaHeight);
    auto* scaled = new toolkit::platform::ScaledDisplay(*offscreen, scale);
    toolkit::platform::UseDisplay(scaled);
    toolkit::system::TestClock clock;
    tCheckCapture capture;

    MomentTaker taker(*offscreen, factor, capture, out, sink);
    auto* frame = new CMainFrame;
    if (!frame->m_hWnd) {
        out.problem = "the menu's window could not be made";
        return out;
    }
    taker.SetWindow(frame->m_hWnd);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    toolkit::window::PumpPendingMessages();

    const auto run = [&]() {
        TakeVideoStrip(factor, sink, out);
        if (!taker.Take("intro", "the intro picture (a click or key goes on to the menu)", kIntroPicture))
            return;
        // The click that ends the intro picture, where no button of the menu is.
        taker.Move(kRestingPointer);
        taker.Button(EventKind::ButtonDown, kRestingPointer);
        taker.Button(EventKind::ButtonUp, kRestingPointer);
        Settle();
        if (frame->GetScreen() != tScreen::Menu) {
            out.problem = "the menu did not come after the intro picture";
            return;
        }
        if (!taker.Take("menu", "the menu as it first appears", kMenuPicture, report.entries.empty() ? -1 : 0))
            return;
        if (!TakeButtonFrames(taker, "quit", "the Quit button", kQuitStrip, kQuitCorner))
            return;

        // Each entry the user can select, in the list's order, as Down reaches it.
        std::vector<int> selectable;
        for (std::size_t i = 0; i < report.entries.size(); ++i)
            if (i == 0 || !report.entries[i].caption)
                selectable.push_back(static_cast<int>(i));
        bool installFrames = false, runFrames = false;
        for (std::size_t n = 0; n < selectable.size(); ++n) {
            const int index = selectable[n];
            if (static_cast<int>(n) >= entryLimit) {
                out.entriesLeftOut = static_cast<int>(selectable.size() - n);
                break;
            }
            if (n > 0) {
                taker.Key(VK_DOWN);
                Settle();
            }
            const tCheckedEntry& e = report.entries[static_cast<std::size_t>(index)];
            if (!taker.Take("entry-" + std::to_string(index + 1), EntryCaption(report, index), kListFile, index))
                return;
            ++out.entriesShown;
            // The action button's frames, at the first entry that shows it.
            bool& done = e.runButton ? runFrames : installFrames;
            if (!done) {
                done = true;
                const char* strip = e.runButton ? kRunStrip : kInstallStrip;
                const std::string label = e.runButton ? "the Run button" : "the Install button";
                if (!TakeButtonFrames(taker, e.runButton ? "run" : "install", label, strip, kActionCorner))
                    return;
            }
        }
        taker.TakeBoxes();
    };
    run();
    frame->DestroyWindow();
    toolkit::window::PumpPendingMessages();
    return out;
}
