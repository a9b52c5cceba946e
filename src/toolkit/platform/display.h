// The display as the window system sees it: top-level windows that show a surface's pixels, the
// events of the user and the desktop, and a wait for them that another thread can cut short.
// One driver is in use at a time: our own on a Wayland desktop (wayland_display.h), SDL's (a real
// X11 window, or SDL's offscreen driver), or the off-screen display that the content check's
// pictures and the in-process tests drive. Nothing outside this folder sees SDL, Xlib or Wayland.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/base/geometry.h"
#include "toolkit/base/win_types.h"
#include "toolkit/platform/key_repeat.h"
#include "toolkit/platform/screen_scale.h"

namespace toolkit::platform {

// A top-level window of the display; 0 is none.
using NativeWindow = std::uint32_t;

enum class EventKind {
    None, // nothing the window system acts on (a wake, an event of no interest)
    Quit, // the session or a signal asks the program to end
    FocusGained,
    FocusLost,
    Exposed, // the window's pixels must be shown again (shown, uncovered, resized)
    CloseAsked,
    MouseMove,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    // Game controllers: a button pressed or released, the left stick moved along its up-down axis,
    // a controller unplugged (`controller` tells them apart; plugging one in needs no event).
    PadDown,
    PadUp,
    PadStick,
    PadRemoved,
    // A finger on a touch screen: put down, moved, lifted, at x, y of `window`.
    TouchDown,
    TouchMove,
    TouchUp,
};

enum class MouseButton { None, Left, Right, Other };

// The buttons of a game controller that the window system gives a meaning, by their place on the
// common layout (A the lower of the four face buttons, B the right one).
enum class PadButton { None, A, B, Back, Start, DpadUp, DpadDown, LeftShoulder, RightShoulder };

struct Event {
    EventKind kind = EventKind::None;
    NativeWindow window = 0;
    // Mouse events: the position in the window, the button that changed, and what is held.
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::None;
    bool leftHeld = false;
    bool rightHeld = false;
    bool shiftHeld = false;
    bool controlHeld = false;
    // Key events: the virtual-key code (0: a key the platform had no code for), the hardware
    // scan code, and whether it is the keyboard's auto-repeat.
    UINT virtualKey = 0;
    int scanCode = 0;
    bool repeat = false;
    // Game controller events: which controller (stays the same while it is plugged in), which
    // button, and the left stick's up-down position (-32768 all the way up to 32767 all the way down).
    int controller = 0;
    PadButton padButton = PadButton::None;
    int stickY = 0;
    // Touch events: which finger (x and y above are its place in the window), and when, in
    // milliseconds of the display's own clock (what a flick's speed is measured with).
    std::int64_t finger = 0;
    std::uint32_t timeMs = 0;
};

class Display {
public:
    virtual ~Display() = default;

    // Connects to the display; true when it can be used. Repeated calls are cheap.
    virtual bool Start() = 0;
    virtual bool IsStarted() const = 0;
    // Why the last Start or CreateTopLevel failed, in the display's words; empty when unknown.
    virtual std::string FailureReason() const { return {}; }
    // The primary screen's size; an empty size when it can't be told.
    virtual CSize ScreenSize() = 0;
    // Where the primary screen is on the desktop, whose (0, 0) need not be its corner when there
    // are several monitors; by default the screen's size at (0, 0).
    virtual CRect ScreenBounds();
    // Whether a person can see the windows and answer them (false for SDL's offscreen driver): a
    // question that waits for an answer is asked only where someone can give one.
    virtual bool CanBeSeen() const { return true; }
    // The desktop's key repeat, which a held controller button follows; the common desktops' pace
    // where the desktop cannot be asked.
    virtual KeyRepeatPace KeyRepeat() { return {}; }

    // Window rectangles here are in desktop coordinates (ScreenBounds places the primary screen).
    // A hidden top-level window at `rect`, with or without a frame.
    virtual NativeWindow CreateTopLevel(const std::string& title, const CRect& rect, bool framed) = 0;
    virtual void DestroyTopLevel(NativeWindow window) = 0;
    // Shows it, raises it and asks for the keyboard focus (which the desktop may refuse).
    virtual void ShowTopLevel(NativeWindow window) = 0;
    virtual void HideTopLevel(NativeWindow window) = 0;
    virtual void SetTitle(NativeWindow window, const std::string& title) = 0;
    virtual void MoveTopLevel(NativeWindow window, const CRect& rect) = 0;
    // Whether the window was made without a frame (as the desktop sees it).
    virtual bool IsFramed(NativeWindow window) const = 0;
    // Makes `window` (a box, say) belong to `owner`: the desktop keeps it over its owner and places
    // it there. On Wayland, where a program can't place its windows, this is what centres a box.
    virtual void SetOwner(NativeWindow window, NativeWindow owner) {}

    // Shows the `changed` part of a width x height picture (0x00RRGGBB, rows of `width`) in the
    // window, at the same place: copied into the window's pixels, then shown.
    virtual void Present(NativeWindow window, const std::uint32_t* pixels, int width, int height, const CRect& changed);
    // The window's own pixels, to be written in place; false when it has none. They stay valid
    // until ShowPixels or the next call of any other function of the display.
    virtual bool LockPixels(NativeWindow window, PixelTarget* target) = 0;
    // Shows the `changed` part of the pixels LockPixels gave.
    virtual void ShowPixels(NativeWindow window, const CRect& changed) = 0;

    // The next event: at once when one is waiting, else after waiting at most `timeoutMs`
    // milliseconds (-1: no limit; 0: no wait). False when none came. Wake() ends the wait early
    // with an event of kind None.
    virtual bool NextEvent(Event* event, int timeoutMs) = 0;
    // Ends a wait of NextEvent; any thread.
    virtual void Wake() = 0;
    // Queues an event as if the user had made it: how tests press keys and click.
    virtual void Inject(const Event& event) = 0;
    // Lets go of the display at the program's end.
    virtual void Shutdown() = 0;
};

// The display in use: the desktop's (desktop_display.h) unless a test installed another one.
Display& CurrentDisplay();
// Makes `display` the one in use (nullptr: SDL's again). Tests only, before any window exists.
void UseDisplay(Display* display);

} // namespace toolkit::platform
