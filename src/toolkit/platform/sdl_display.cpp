// The display on SDL2: one SDL window per top-level window, SDL's events (keys, mouse, game
// controllers, touch) turned into the platform layer's, and a wait that a wake ends at once, also
// while the display server does not answer.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "toolkit/platform/sdl_display.h"
#include "toolkit/platform/injected_events.h"
#include "toolkit/platform/sdl_event_wait.h"
#include "toolkit/platform/sdl_game_controllers.h"
#include "toolkit/platform/sdl_keys.h"
#include "toolkit/platform/sdl_touch.h"
#include "toolkit/platform/wayland_shm_surface.h"
#include "toolkit/platform/wayland_window.h"
#include "toolkit/platform/x11_errors.h"
#include "toolkit/platform/x11_key_repeat.h"

namespace toolkit::platform {

namespace {

// Why no desktop's driver could start, in words a user acts on.
std::string NoDesktopReason()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool haveX11 = x11 && *x11;
    if (!haveX11 && !(wayland && *wayland))
        return "neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set";
    const std::string named = haveX11 ? std::string("DISPLAY=") + x11 : std::string("WAYLAND_DISPLAY=") + wayland;
    return "no display answers at " + named + " (" + SDL_GetError() + ")";
}

class SdlDisplay final : public Display {
public:
    bool Start() override
    {
        if (m_Started)
            return true;
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // the window system handles the end signals
        // Without SDL_VIDEODRIVER, SDL falls back to its offscreen driver where no desktop answers,
        // and the program would run unseen: only the desktop's drivers are tried. SDL_VIDEODRIVER,
        // when set, still decides.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, DesktopDrivers());
        PrepareTouch();
        SurviveX11ErrorsFromTheStart();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            // The window system reports it.
            m_Failure = std::getenv("SDL_VIDEODRIVER") ? std::string(SDL_GetError()) : NoDesktopReason();
            return false;
        }
        SurviveX11Errors();
        ChooseWindowSurfacePath();
        m_WakeEvent = SDL_RegisterEvents(1);
        m_Started = true;
        return true;
    }

    bool IsStarted() const override { return m_Started; }

    std::string FailureReason() const override { return m_Failure; }

    CSize ScreenSize() override { return ScreenBounds().Size(); }

    // SDL's display 0 is the primary monitor (SDL lists it first); with several monitors it need
    // not start at the desktop's (0, 0). In device pixels: on a scaled Wayland output SDL counts
    // the output's logical points.
    CRect ScreenBounds() override
    {
        if (!Start())
            return CRect();
        SDL_Rect r;
        if (SDL_GetDisplayBounds(0, &r) != 0)
            return CRect();
        const int scale = PrimaryScreenScale();
        return CRect(r.x * scale, r.y * scale, (r.x + r.w) * scale, (r.y + r.h) * scale);
    }

    bool CanBeSeen() const override
    {
        const char* driver = m_Started ? SDL_GetCurrentVideoDriver() : nullptr;
        return driver != nullptr && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
    }

    // An X desktop sets the X server's repeat from its keyboard settings, asked once per run; a
    // Wayland compositor tells its own to the keyboard watch (and again when it changes).
    KeyRepeatPace KeyRepeat() override
    {
        const char* driver = m_Started ? SDL_GetCurrentVideoDriver() : nullptr;
        if (driver != nullptr && std::string(driver) == "wayland")
            return WaylandKeyRepeat().value_or(KeyRepeatPace{});
        if (!m_KeyRepeat) {
            const bool x11 = driver != nullptr && std::string(driver) == "x11";
            m_KeyRepeat = (x11 ? X11KeyRepeat() : std::nullopt).value_or(KeyRepeatPace{});
        }
        return *m_KeyRepeat;
    }

    NativeWindow CreateTopLevel(const std::string& title, const CRect& rect, bool framed) override
    {
        if (!Start())
            return 0;
        Uint32 flags = SDL_WINDOW_HIDDEN | WaylandDeviceFlags();
        if (!framed)
            flags |= SDL_WINDOW_BORDERLESS;
        flags |= WaylandWindowFlags(rect, ScreenBounds(), framed);
        const CRect r = InSdlCoordinates(rect);
        SDL_Window* window =
            SDL_CreateWindow(title.c_str(), r.left, r.top, std::max(r.Width(), 1), std::max(r.Height(), 1), flags);
        if (!window) {
            m_Failure = SDL_GetError(); // the window system reports it
            return 0;
        }
        WatchWaylandKeyboard(window);
        StartShmPresentation(window);
        m_Wait.WatchServerOf(window);
        return SDL_GetWindowID(window);
    }

    void DestroyTopLevel(NativeWindow window) override
    {
        if (SDL_Window* w = Find(window)) {
            SDL_FreeSurface(static_cast<SDL_Surface*>(SDL_SetWindowData(w, kShadowKey, nullptr)));
            StopShmPresentation(w);
            SDL_DestroyWindow(w);
        }
    }

    void ShowTopLevel(NativeWindow window) override
    {
        if (SDL_Window* w = Find(window)) {
            SDL_ShowWindow(w);
            ShmWindowShown(w);
            KeepShownWindowSize(w);
            // A window exists for the compositor only once shown: only then can it be an owner's.
            if (SDL_Window* owner =
                    Find(static_cast<NativeWindow>(reinterpret_cast<std::uintptr_t>(SDL_GetWindowData(w, kOwnerKey)))))
                MakeTransient(w, owner);
            SDL_RaiseWindow(w);
            SDL_SetWindowInputFocus(w); // fails quietly where the display manages focus itself
        }
    }

    void HideTopLevel(NativeWindow window) override
    {
        if (SDL_Window* w = Find(window)) {
            SDL_HideWindow(w);
            ShmWindowHidden(w);
        }
    }

    void SetTitle(NativeWindow window, const std::string& title) override
    {
        if (SDL_Window* w = Find(window))
            SDL_SetWindowTitle(w, title.c_str());
    }

    void MoveTopLevel(NativeWindow window, const CRect& rect) override
    {
        if (SDL_Window* w = Find(window)) {
            const CRect r = InSdlCoordinates(rect);
            SDL_SetWindowPosition(w, r.left, r.top);
            SDL_SetWindowSize(w, std::max(r.Width(), 1), std::max(r.Height(), 1));
        }
    }

    bool IsFramed(NativeWindow window) const override
    {
        SDL_Window* w = Find(window);
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS) == 0;
    }

    void SetOwner(NativeWindow window, NativeWindow owner) override
    {
        if (SDL_Window* w = Find(window)) {
            SDL_SetWindowData(w, kOwnerKey, reinterpret_cast<void*>(static_cast<std::uintptr_t>(owner)));
            if ((SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) != 0)
                MakeTransient(w, Find(owner));
        }
    }

    bool LockPixels(NativeWindow window, PixelTarget* target) override
    {
        SDL_Window* w = Find(window);
        if (w && HasShmPresentation(w))
            return LockShmPixels(w, target);
        SDL_Surface* screen = w ? SDL_GetWindowSurface(w) : nullptr;
        if (!screen)
            return false;
        SDL_Surface* pixels = screen;
        if (screen->format->format != SDL_PIXELFORMAT_XRGB8888 && screen->format->format != SDL_PIXELFORMAT_ARGB8888) {
            // A screen of another depth: the pixels are written to a surface of ours and converted
            // when shown.
            pixels = Shadow(w, screen);
            if (!pixels)
                return false;
        }
        target->pixels = static_cast<std::uint32_t*>(pixels->pixels);
        target->width = pixels->w;
        target->height = pixels->h;
        target->pitch = pixels->pitch / 4;
        return true;
    }

    void ShowPixels(NativeWindow window, const CRect& changed) override
    {
        SDL_Window* w = Find(window);
        if (w && HasShmPresentation(w)) {
            ShowShmPixels(w, changed);
            return;
        }
        SDL_Surface* screen = w ? SDL_GetWindowSurface(w) : nullptr;
        if (!screen)
            return;
        SDL_Rect r{changed.left, changed.top, changed.Width(), changed.Height()};
        if (auto* shadow = static_cast<SDL_Surface*>(SDL_GetWindowData(w, kShadowKey))) {
            SDL_Rect target = r;
            SDL_BlitSurface(shadow, &r, screen, &target);
        }
        SDL_UpdateWindowSurfaceRects(w, &r, 1);
    }

    bool NextEvent(Event* event, int timeoutMs) override
    {
        if (m_Injected.Take(event))
            return true;
        if (!m_Started) {
            // Without a display there is nothing to wait for but the time.
            if (timeoutMs > 0)
                SDL_Delay(static_cast<Uint32>(timeoutMs));
            return false;
        }
        SDL_Event e;
        switch (WaitForSdlEvent(&e, timeoutMs)) {
        case Waited::Nothing: return false;
        case Waited::Woken:
            // What the waker left (an injected event, a posted message) comes before the display's.
            if (!m_Injected.Take(event))
                *event = Event{};
            return true;
        case Waited::Event: break;
        }
        // An injected event may have been what woke the wait.
        if (e.type == m_WakeEvent && m_Injected.Take(event))
            return true;
        *event = Translate(e);
        return true;
    }

    // The wake event first, so that a wait the eventfd ends finds it.
    void Wake() override
    {
        if (!m_Started || m_WakeEvent == static_cast<Uint32>(-1))
            return;
        SDL_Event e{};
        e.type = m_WakeEvent;
        SDL_PushEvent(&e);
        m_Wait.Wake();
    }

    void Inject(const Event& event) override
    {
        m_Injected.Push(event);
        Wake();
    }

    void Shutdown() override
    {
        StopGameControllers();
        StopWaylandKeyboardWatch();
        StopAllShmPresentations();
        m_Wait.ForgetServer();
        SDL_Quit();
        m_Started = false;
    }

private:
    static constexpr const char* kShadowKey = "toolkit.shadow";
    static constexpr const char* kOwnerKey = "toolkit.owner"; // the owner's NativeWindow

    static SDL_Window* Find(NativeWindow window) { return window ? SDL_GetWindowFromID(window) : nullptr; }

    // A rectangle of device pixels in SDL's window coordinates (a scaled output's points).
    static CRect InSdlCoordinates(const CRect& rect)
    {
        const int scale = PrimaryScreenScale();
        if (scale == 1)
            return rect;
        const auto down = [scale](int v) { return v >= 0 ? v / scale : -((-v + scale - 1) / scale); };
        return CRect(down(rect.left), down(rect.top), down(rect.left) + (rect.Width() + scale - 1) / scale,
                     down(rect.top) + (rect.Height() + scale - 1) / scale);
    }

    // A 32-bit surface the size of the window's screen surface, kept with the window.
    static SDL_Surface* Shadow(SDL_Window* w, const SDL_Surface* screen)
    {
        auto* shadow = static_cast<SDL_Surface*>(SDL_GetWindowData(w, kShadowKey));
        if (shadow && shadow->w == screen->w && shadow->h == screen->h)
            return shadow;
        SDL_FreeSurface(shadow);
        shadow = SDL_CreateRGBSurfaceWithFormat(0, screen->w, screen->h, 32, SDL_PIXELFORMAT_XRGB8888);
        SDL_SetWindowData(w, kShadowKey, shadow);
        return shadow;
    }

    // SDL's next event within `timeoutMs` (0: none waiting, -1: no limit), or Woken when a wake
    // came first. The game controllers are started at the first real wait (without them the
    // program runs on mouse, keys and touch), then read before each look and at their own pace
    // during a long wait.
    Waited WaitForSdlEvent(SDL_Event* e, int timeoutMs)
    {
        if (timeoutMs != 0)
            StartGameControllers();
        const Uint64 start = SDL_GetTicks64();
        // The wait looks at SDL's events before it sleeps and again when something came, so once
        // it has run out of time there is nothing new to look at.
        bool looked = false;
        for (;;) {
            PollGameControllers();
            int wait = GameControllerPollPeriod();
            if (timeoutMs >= 0) {
                const auto left = static_cast<Sint64>(timeoutMs) - static_cast<Sint64>(SDL_GetTicks64() - start);
                if (left <= 0)
                    return !looked && SDL_PollEvent(e) != 0 ? Waited::Event : Waited::Nothing;
                wait = static_cast<int>(std::min<Sint64>(wait, left));
            }
            if (const Waited waited = m_Wait.Wait(e, wait); waited != Waited::Nothing)
                return waited;
            looked = true;
        }
    }

    Event Translate(const SDL_Event& e) const
    {
        Event out;
        if (TranslateGameControllerEvent(e, &out) || TranslateTouchEvent(e, &out) || IsMouseFromTouch(e))
            return out;
        switch (e.type) {
        case SDL_QUIT: out.kind = EventKind::Quit; break;
        case SDL_WINDOWEVENT:
            out.window = e.window.windowID;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = EventKind::FocusGained; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = EventKind::FocusLost; break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_SHOWN: out.kind = EventKind::Exposed; break;
            case SDL_WINDOWEVENT_CLOSE: out.kind = EventKind::CloseAsked; break;
            default: break;
            }
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool motion = e.type == SDL_MOUSEMOTION;
            out.window = motion ? e.motion.windowID : e.button.windowID;
            // SDL counts a scaled output's points; the display counts device pixels.
            const int scale = WindowPixelScale(SDL_GetWindowFromID(out.window));
            out.x = (motion ? e.motion.x : e.button.x) * scale;
            out.y = (motion ? e.motion.y : e.button.y) * scale;
            if (motion) {
                out.kind = EventKind::MouseMove;
            } else {
                out.kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
                out.button = e.button.button == SDL_BUTTON_LEFT    ? MouseButton::Left
                             : e.button.button == SDL_BUTTON_RIGHT ? MouseButton::Right
                                                                   : MouseButton::Other;
            }
            const Uint32 buttons = motion ? e.motion.state : SDL_GetMouseState(nullptr, nullptr);
            out.leftHeld = (buttons & SDL_BUTTON_LMASK) != 0;
            out.rightHeld = (buttons & SDL_BUTTON_RMASK) != 0;
            const SDL_Keymod mod = SDL_GetModState();
            out.shiftHeld = (mod & KMOD_SHIFT) != 0;
            out.controlHeld = (mod & KMOD_CTRL) != 0;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.kind = e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
            out.window = e.key.windowID;
            out.virtualKey = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode, KeyModifiers(e.key.keysym.mod));
            out.scanCode = e.key.keysym.scancode;
            out.repeat = e.key.repeat != 0;
            break;
        default: break;
        }
        return out;
    }

    bool m_Started = false;
    std::string m_Failure;
    Uint32 m_WakeEvent = static_cast<Uint32>(-1);
    std::optional<KeyRepeatPace> m_KeyRepeat;
    InjectedEvents m_Injected;
    SdlEventWait m_Wait;
};

} // namespace

Display& SdlDesktopDisplay()
{
    static auto* display = new SdlDisplay; // lives to the end: windows may be destroyed during exit
    return *display;
}

} // namespace toolkit::platform
