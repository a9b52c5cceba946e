// The Wayland seat: keyboard, pointer, touch and focus as the display's events.
#include "toolkit/platform/wayland_seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "toolkit/platform/wayland_keysyms.h"
#include "toolkit/platform/xkb_library.h"

namespace toolkit::platform {

namespace {

// A surface coordinate (points) in device pixels of a surface of `scale`.
int DevicePixels(wl_fixed_t value, int scale)
{
    // The position is floored after scaling, so a point in the middle of a device pixel lands on
    // that pixel. For example, 10.75 points at scale 2 gives 21.5 and then 21. A negative -0.25 at
    // scale 2 gives -0.5 and then -1, not 0.
    return static_cast<int>(std::floor(wl_fixed_to_double(value) * scale));
}

// The release requests (version 3 of the seat): wl_keyboard's and wl_touch's first, wl_pointer's
// second (after set_cursor).
constexpr uint32_t kKeyboardRelease = 0;
constexpr uint32_t kPointerRelease = 1;
constexpr uint32_t kTouchRelease = 0;

} // namespace

WaylandSeat::WaylandSeat(Host& host, wl_seat* seat, std::unique_ptr<WaylandCursor> cursor)
    : m_Host(host)
    , m_Seat(seat)
    , m_Cursor(std::move(cursor))
{
    // The listener is static, so every seat shares it. Each seat tells its own events apart by the
    // `this` passed as data. OnName does nothing.
    static const wl_seat_listener listener = {OnCapabilities, OnName};
    Listen(m_Seat, listener, this);
}

WaylandSeat::~WaylandSeat()
{
    // Announcing no capabilities releases every device the seat still holds and clears their
    // windows, repeat key and fingers. This runs before the keymap and the seat go, so the
    // devices, which were made from the seat, go first.
    Capabilities(0);
    DropKeymap();
    m_Cursor.reset();
    // The seat proxy is destroyed last, after the devices that were made from it.
    Wayland()->destroyProxy(AsProxy(m_Seat));
}

void WaylandSeat::Release(void* device, uint32_t releaseOpcode)
{
    // A device from a seat of version 3 or later has a release request, which also tells the
    // compositor. An older device can only be destroyed on the client's side.
    if (Wayland()->getVersion(AsProxy(device)) >= 3)
        SendDestroy(device, releaseOpcode);
    else
        Wayland()->destroyProxy(AsProxy(device));
}

void WaylandSeat::Capabilities(uint32_t capabilities)
{
    const WaylandClient& c = *Wayland();
    // Makes a new device proxy from the seat with the given get_* request. The result is null when
    // that fails, and the device then stays absent until the capability is announced again.
    const auto device = [&](uint32_t opcode, const wl_interface* interface) {
        return c.marshalConstructor(AsProxy(m_Seat), opcode, interface, nullptr);
    };
    // Each capability is handled on its own. A device is made when its capability is announced and
    // none exists, and released when the capability is withdrawn. An announcement that repeats
    // what is already held changes nothing.
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !m_Keyboard) {
        m_Keyboard = reinterpret_cast<wl_keyboard*>(device(WL_SEAT_GET_KEYBOARD, c.keyboardInterface));
        static const wl_keyboard_listener listener = {OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                                      OnKey,    OnModifiers,     OnRepeatInfo};
        if (m_Keyboard)
            Listen(m_Keyboard, listener, this);
    } else if (!(capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && m_Keyboard) {
        Release(m_Keyboard, kKeyboardRelease);
        m_Keyboard = nullptr;
        // Without a keyboard, no release can stop a repeating key, so the repeat is stopped here.
        m_RepeatKey = 0;
    }
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !m_Pointer) {
        m_Pointer = reinterpret_cast<wl_pointer*>(device(WL_SEAT_GET_POINTER, c.pointerInterface));
        // Set by name: newer headers list events of versions not bound here.
        static const wl_pointer_listener listener = [] {
            wl_pointer_listener l{};
            l.enter = OnPointerEnter;
            l.leave = OnPointerLeave;
            l.motion = OnMotion;
            l.button = OnButton;
            l.axis = OnAxis;
            l.frame = OnFrame;
            l.axis_source = OnAxisSource;
            l.axis_stop = OnAxisStop;
            l.axis_discrete = OnAxisDiscrete;
            return l;
        }();
        if (m_Pointer)
            Listen(m_Pointer, listener, this);
    } else if (!(capabilities & WL_SEAT_CAPABILITY_POINTER) && m_Pointer) {
        Release(m_Pointer, kPointerRelease);
        m_Pointer = nullptr;
        m_PointerWindow = 0;
    }
    if ((capabilities & WL_SEAT_CAPABILITY_TOUCH) && !m_Touch) {
        m_Touch = reinterpret_cast<wl_touch*>(device(WL_SEAT_GET_TOUCH, c.touchInterface));
        static const wl_touch_listener listener = [] {
            wl_touch_listener l{};
            l.down = OnTouchDown;
            l.up = OnTouchUp;
            l.motion = OnTouchMotion;
            l.frame = OnTouchFrame;
            l.cancel = OnTouchCancel;
            return l;
        }();
        if (m_Touch)
            Listen(m_Touch, listener, this);
    } else if (!(capabilities & WL_SEAT_CAPABILITY_TOUCH) && m_Touch) {
        Release(m_Touch, kTouchRelease);
        m_Touch = nullptr;
        // The fingers are dropped without TouchUp events.
        m_Fingers.clear();
    }
}

void WaylandSeat::DropKeymap()
{
    const XkbCalls* x = Xkb();
    // Without xkbcommon nothing was ever made, so there is nothing to unreference.
    if (!x)
        return;
    if (m_State)
        x->stateUnref(m_State);
    for (KnownKeymap& known : m_Keymaps)
        if (known.keymap)
            x->keymapUnref(known.keymap);
    if (m_Context)
        x->contextUnref(m_Context);
    m_State = nullptr;
    m_Keymap = nullptr;
    m_Context = nullptr;
    // m_Keymap is always one of the two entries, so it was unreferenced through the array above.
    // Here it is only cleared.
    m_Keymaps = {};
}

void WaylandSeat::Keymap(uint32_t format, int32_t fd, uint32_t size)
{
    const XkbCalls* x = Xkb();
    // The keymap is mapped only when xkbcommon is there, the format is xkb's and the size is
    // non-zero. Otherwise MAP_FAILED is chosen, but the descriptor is still closed below.
    void* text = x && format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0
                     ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                     : MAP_FAILED;
    // The descriptor is closed in every case. An existing mapping stays readable after the close.
    close(fd);
    if (text == MAP_FAILED)
        return;
    // The text ends at the first NUL or after `size` bytes, so a trailing NUL is not part of the
    // comparison.
    const std::string_view given(static_cast<const char*>(text), strnlen(static_cast<const char*>(text), size));
    // A compositor sends the keymap again whenever another keyboard of the seat is used, and a
    // virtual keyboard that types one key (an on-screen keyboard, a test's) sends its own each
    // time: the two last ones are kept, since making one takes milliseconds.
    if (!m_Keymaps[0].keymap || given != m_Keymaps[0].text) {
        // The two entries are kept in order of last use. For example, keymap A, then B, then A
        // again gives [A,-], then [B,A] (B compiled), then [A,B] with no compiling. A third keymap
        // C then replaces B, the entry used longer ago.
        std::swap(m_Keymaps[0], m_Keymaps[1]);
        if (!m_Keymaps[0].keymap || given != m_Keymaps[0].text) {
            if (m_Keymaps[0].keymap)
                x->keymapUnref(m_Keymaps[0].keymap);
            if (!m_Context)
                m_Context = x->contextNew(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
            // The text is copied into the entry's string here, which matters because the mapping
            // it came from is unmapped below.
            m_Keymaps[0].text = given;
            // A failed compile leaves a null keymap beside the text. The `!keymap` test above then
            // makes the same text compile again next time, rather than count as known.
            m_Keymaps[0].keymap = m_Context
                                      ? x->keymapNewFromBuffer(m_Context, given.data(), given.size(),
                                                               XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                                      : nullptr;
        }
    }
    munmap(text, size);
    // The state is rebuilt only when the keymap in use changed or no state exists. The same keymap
    // sent again keeps the state that the modifiers events have set.
    if (m_Keymap != m_Keymaps[0].keymap || !m_State) {
        if (m_State)
            x->stateUnref(m_State);
        m_Keymap = m_Keymaps[0].keymap;
        // With no keymap there is no state. Key events then go out without a virtual key, and
        // mouse events report no Shift or Control.
        m_State = m_Keymap ? x->stateNew(m_Keymap) : nullptr;
    }
}

void WaylandSeat::Key(uint32_t time, uint32_t key, bool down)
{
    if (!down) {
        // Only releasing the repeating key stops the repeat. Releasing some other key leaves it
        // running.
        if (key == m_RepeatKey)
            m_RepeatKey = 0;
    }
    Event e;
    e.kind = down ? EventKind::KeyDown : EventKind::KeyUp;
    e.window = m_KeyboardWindow;
    e.scanCode = static_cast<int>(key);
    e.timeMs = time;
    const XkbCalls* x = Xkb();
    if (x && m_State) {
        const xkb_keycode_t code = key + 8; // xkb counts from the X server's 8
        // The key's symbol without Shift, as SDL's key codes are; on the keypad the one NumLock makes.
        xkb_keysym_t symbol = x->stateKeyGetOneSym(m_State, code);
        const xkb_keysym_t* plain = nullptr;
        // Level 0 of the key in its current layout is taken only when it holds exactly one symbol
        // that is not a keypad one. For example, Shift+A gives the symbol A but reports a. A
        // keypad key keeps the symbol the state chose.
        if (x->keymapKeyGetSymsByLevel(m_Keymap, code, x->stateKeyGetLayout(m_State, code), 0, &plain) == 1 &&
            !IsKeypadKeysym(plain[0]))
            symbol = plain[0];
        e.virtualKey = VirtualKeyFromKeysym(symbol, key);
        // A press arms a repeat only once the compositor gave a pace and the keymap marks the key
        // as repeating. It replaces any key that was repeating before. The copy keeps the press's
        // window and time.
        if (down && m_Pace && x->keymapKeyRepeats(m_Keymap, code)) {
            m_RepeatKey = key;
            m_RepeatEvent = e;
            m_RepeatEvent.repeat = true;
            m_NextRepeat = Clock::now() + std::chrono::milliseconds(m_Pace->delayMs);
        }
    }
    // Without a focused window the event is dropped. A repeat armed here still does not fire,
    // because NextRepeat gives none without a keyboard window.
    if (e.window)
        m_Host.Push(e);
}

std::optional<WaylandSeat::Clock::time_point> WaylandSeat::NextRepeat() const
{
    if (m_RepeatKey == 0 || !m_Pace || !m_KeyboardWindow)
        return std::nullopt;
    return m_NextRepeat;
}

void WaylandSeat::Repeat(Clock::time_point now)
{
    // At most a few at once: a program that was busy does not get a burst of presses.
    for (int i = 0; i < 3 && NextRepeat() && m_NextRepeat <= now; ++i) {
        m_Host.Push(m_RepeatEvent);
        m_NextRepeat += std::chrono::milliseconds(m_Pace->intervalMs);
    }
    if (NextRepeat() && m_NextRepeat <= now)
        m_NextRepeat = now + std::chrono::milliseconds(m_Pace->intervalMs);
}

// Until repeat_info arrives, no pace is reported, even if one is set.
std::optional<KeyRepeatPace> WaylandSeat::RepeatPace() const { return m_RepeatTold ? m_Pace : std::nullopt; }

void WaylandSeat::Forget(NativeWindow window)
{
    if (m_KeyboardWindow == window) {
        m_KeyboardWindow = 0;
        m_RepeatKey = 0;
    }
    if (m_PointerWindow == window)
        m_PointerWindow = 0;
    // Fingers on the window are dropped without TouchUp events.
    std::erase_if(m_Fingers, [window](const auto& finger) { return finger.second.window == window; });
}

Event WaylandSeat::MouseEvent(EventKind kind) const
{
    Event e;
    e.kind = kind;
    e.window = m_PointerWindow;
    e.x = m_PointerX;
    e.y = m_PointerY;
    e.leftHeld = m_LeftHeld;
    e.rightHeld = m_RightHeld;
    if (const XkbCalls* x = Xkb(); x && m_State) {
        // stateModNameIsActive gives a negative value on error, and `> 0` turns that into not
        // held.
        e.shiftHeld = x->stateModNameIsActive(m_State, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
        e.controlHeld = x->stateModNameIsActive(m_State, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
    }
    return e;
}

void WaylandSeat::PointerAt(wl_fixed_t x, wl_fixed_t y)
{
    // Uses the scale of the pointer's current window, so m_PointerWindow must be set before this
    // is called.
    const int scale = m_Host.ScaleOf(m_PointerWindow);
    m_PointerX = DevicePixels(x, scale);
    m_PointerY = DevicePixels(y, scale);
}

void WaylandSeat::Button(uint32_t button, bool down)
{
    Event e;
    // Buttons other than left and right change no held flag.
    if (button == BTN_LEFT)
        m_LeftHeld = down;
    else if (button == BTN_RIGHT)
        m_RightHeld = down;
    // The held flags are updated first, so a press reports its own button as held and a release
    // does not.
    e = MouseEvent(down ? EventKind::ButtonDown : EventKind::ButtonUp);
    e.button = button == BTN_LEFT ? MouseButton::Left : button == BTN_RIGHT ? MouseButton::Right : MouseButton::Other;
    if (e.window)
        m_Host.Push(e);
}

Event WaylandSeat::TouchEvent(EventKind kind, int32_t id, uint32_t time) const
{
    Event e;
    e.kind = kind;
    e.finger = id;
    e.timeMs = time;
    // An id that is not tracked gives an event with window 0 and zero coordinates.
    if (const auto it = m_Fingers.find(id); it != m_Fingers.end()) {
        e.window = it->second.window;
        e.x = it->second.x;
        e.y = it->second.y;
    }
    return e;
}

void WaylandSeat::OnCapabilities(void* data, wl_seat*, uint32_t capabilities)
{
    static_cast<WaylandSeat*>(data)->Capabilities(capabilities);
}

void WaylandSeat::OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
{
    static_cast<WaylandSeat*>(data)->Keymap(format, fd, size);
}

void WaylandSeat::OnKeyboardEnter(void* data, wl_keyboard*, uint32_t serial, wl_surface* surface, wl_array*)
{
    auto* self = static_cast<WaylandSeat*>(data);
    self->m_LastSerial = serial;
    self->m_KeyboardWindow = self->m_Host.WindowOf(surface);
    // Left and entered again before the program looked (the compositor switched keyboards): no
    // change of focus for the program.
    if (self->m_KeyboardWindow && !self->m_Host.Withdraw(EventKind::FocusLost, self->m_KeyboardWindow)) {
        Event e;
        e.kind = EventKind::FocusGained;
        e.window = self->m_KeyboardWindow;
        self->m_Host.Push(e);
    }
}

void WaylandSeat::OnKeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*)
{
    auto* self = static_cast<WaylandSeat*>(data);
    // Leaving stops the repeat even when the window was not one of ours.
    self->m_RepeatKey = 0;
    if (self->m_KeyboardWindow) {
        Event e;
        e.kind = EventKind::FocusLost;
        e.window = self->m_KeyboardWindow;
        self->m_Host.Push(e);
    }
    self->m_KeyboardWindow = 0;
}

void WaylandSeat::OnKey(void* data, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t key, uint32_t state)
{
    auto* self = static_cast<WaylandSeat*>(data);
    self->m_LastSerial = serial;
    self->Key(time, key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}

void WaylandSeat::OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                              uint32_t group)
{
    auto* self = static_cast<WaylandSeat*>(data);
    if (const XkbCalls* x = Xkb(); x && self->m_State)
        x->stateUpdateMask(self->m_State, depressed, latched, locked, 0, 0, group);
}

// `rate` keys a second (0: no repeat) after `delay` milliseconds.
void WaylandSeat::OnRepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay)
{
    auto* self = static_cast<WaylandSeat*>(data);
    self->m_RepeatTold = true;
    // A zero rate means no repeat. A non-positive delay is treated the same, and any running
    // repeat stops.
    if (rate <= 0 || delay <= 0) {
        self->m_Pace.reset();
        self->m_RepeatKey = 0;
    } else {
        // The interval in milliseconds is 1000 / rate, at least 1. For example, rate 25 gives 40
        // ms, and rate 2000 gives 0, which becomes 1.
        self->m_Pace = KeyRepeatPace{delay, std::max(1, 1000 / rate)};
    }
}

void WaylandSeat::OnPointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                                 wl_fixed_t y)
{
    auto* self = static_cast<WaylandSeat*>(data);
    self->m_PointerWindow = self->m_Host.WindowOf(surface);
    // On a surface that is not ours the pointer window stays 0. Motion is then ignored and no
    // cursor is set.
    if (!self->m_PointerWindow)
        return;
    if (self->m_Cursor)
        self->m_Cursor->Show(pointer, serial, self->m_Host.ScaleOf(self->m_PointerWindow));
    self->PointerAt(x, y);
    self->m_Host.Push(self->MouseEvent(EventKind::MouseMove));
}

void WaylandSeat::OnPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*)
{
    // Leaving sends no event. Only later motion is ignored until the next enter.
    static_cast<WaylandSeat*>(data)->m_PointerWindow = 0;
}

void WaylandSeat::OnMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    auto* self = static_cast<WaylandSeat*>(data);
    if (!self->m_PointerWindow)
        return;
    self->PointerAt(x, y);
    self->m_Host.Push(self->MouseEvent(EventKind::MouseMove));
}

void WaylandSeat::OnButton(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state)
{
    auto* self = static_cast<WaylandSeat*>(data);
    self->m_LastSerial = serial;
    self->Button(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}

void WaylandSeat::OnTouchDown(void* data, wl_touch*, uint32_t serial, uint32_t time, wl_surface* surface, int32_t id,
                              wl_fixed_t x, wl_fixed_t y)
{
    auto* self = static_cast<WaylandSeat*>(data);
    self->m_LastSerial = serial;
    const NativeWindow window = self->m_Host.WindowOf(surface);
    // A touch on a surface that is not ours is not tracked, so its motion and up are ignored.
    if (!window)
        return;
    const int scale = self->m_Host.ScaleOf(window);
    // A reused id replaces the finger it had.
    self->m_Fingers[id] = Finger{window, DevicePixels(x, scale), DevicePixels(y, scale)};
    self->m_Host.Push(self->TouchEvent(EventKind::TouchDown, id, time));
}

void WaylandSeat::OnTouchUp(void* data, wl_touch*, uint32_t, uint32_t time, int32_t id)
{
    auto* self = static_cast<WaylandSeat*>(data);
    if (self->m_Fingers.count(id) == 0)
        return;
    // The event is built before the erase, because TouchEvent reads the finger's window and
    // position.
    self->m_Host.Push(self->TouchEvent(EventKind::TouchUp, id, time));
    self->m_Fingers.erase(id);
}

void WaylandSeat::OnTouchMotion(void* data, wl_touch*, uint32_t time, int32_t id, wl_fixed_t x, wl_fixed_t y)
{
    auto* self = static_cast<WaylandSeat*>(data);
    const auto it = self->m_Fingers.find(id);
    if (it == self->m_Fingers.end())
        return;
    // A finger keeps the window it went down on and that window's scale, wherever it moves.
    const int scale = self->m_Host.ScaleOf(it->second.window);
    it->second.x = DevicePixels(x, scale);
    it->second.y = DevicePixels(y, scale);
    self->m_Host.Push(self->TouchEvent(EventKind::TouchMove, id, time));
}

// The compositor took the fingers for itself (a gesture): each is lifted where it was.
void WaylandSeat::OnTouchCancel(void* data, wl_touch*)
{
    auto* self = static_cast<WaylandSeat*>(data);
    for (const auto& [id, finger] : self->m_Fingers)
        self->m_Host.Push(self->TouchEvent(EventKind::TouchUp, id, 0));
    self->m_Fingers.clear();
}

} // namespace toolkit::platform
