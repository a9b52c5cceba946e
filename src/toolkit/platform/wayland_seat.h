// The seat of our Wayland driver: the keyboard (the compositor's keymap through xkbcommon, the
// modifiers, and the key repeat, which Wayland leaves to each client, at the compositor's pace from
// repeat_info), the pointer (with the arrow cursor), touch, and the keyboard focus, all turned into
// the display's events for the driver's windows.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/platform/display.h"
#include "toolkit/platform/wayland_client.h"
#include "toolkit/platform/wayland_cursor.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace toolkit::platform {

class WaylandSeat {
public:
    // What the seat needs of the driver: its windows, their scale, and where events go.
    class Host {
    public:
        virtual NativeWindow WindowOf(wl_surface* surface) const = 0;
        virtual int ScaleOf(NativeWindow window) const = 0;
        virtual void Push(const Event& event) = 0;
        // Takes back an event of `kind` for `window` that is still queued; false when none is.
        virtual bool Withdraw(EventKind kind, NativeWindow window) = 0;

    protected:
        ~Host() = default;
    };

    using Clock = std::chrono::steady_clock;

    // Listens to `seat` (bound at version 5 or lower); the cursor may be null.
    WaylandSeat(Host& host, wl_seat* seat, std::unique_ptr<WaylandCursor> cursor);
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;
    ~WaylandSeat();

    // When the held key repeats next (none when no key repeats), and the repeats due at `now`.
    std::optional<Clock::time_point> NextRepeat() const;
    void Repeat(Clock::time_point now);
    // The compositor's key repeat; none where it said nothing yet or switched repeat off.
    std::optional<KeyRepeatPace> RepeatPace() const;
    // The seat and the serial of the user's last press or entry there (0: none yet), which a
    // request for the focus names as its cause.
    wl_seat* Seat() const { return m_Seat; }
    uint32_t LastSerial() const { return m_LastSerial; }
    // The window that has the keyboard; 0: none of ours.
    NativeWindow KeyboardWindow() const { return m_KeyboardWindow; }
    // Forgets a window that is destroyed.
    void Forget(NativeWindow window);

private:
    struct Finger {
        NativeWindow window = 0;
        int x = 0;
        int y = 0;
    };

    void Capabilities(uint32_t capabilities);
    void Keymap(uint32_t format, int32_t fd, uint32_t size);
    void Key(uint32_t time, uint32_t key, bool down);
    void Button(uint32_t button, bool down);
    void PointerAt(wl_fixed_t x, wl_fixed_t y);
    Event MouseEvent(EventKind kind) const;
    Event TouchEvent(EventKind kind, int32_t id, uint32_t time) const;
    void DropKeymap();
    static void Release(void* device, uint32_t releaseOpcode);

    static void OnCapabilities(void* data, wl_seat*, uint32_t capabilities);
    static void OnName(void*, wl_seat*, const char*) {}
    static void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size);
    static void OnKeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*);
    static void OnKeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*);
    static void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t time, uint32_t key, uint32_t state);
    static void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                            uint32_t group);
    static void OnRepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay);
    static void OnPointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                               wl_fixed_t y);
    static void OnPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*);
    static void OnMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y);
    static void OnButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state);
    static void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
    static void OnFrame(void*, wl_pointer*) {}
    static void OnAxisSource(void*, wl_pointer*, uint32_t) {}
    static void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
    static void OnTouchDown(void* data, wl_touch*, uint32_t, uint32_t time, wl_surface* surface, int32_t id,
                            wl_fixed_t x, wl_fixed_t y);
    static void OnTouchUp(void* data, wl_touch*, uint32_t, uint32_t time, int32_t id);
    static void OnTouchMotion(void* data, wl_touch*, uint32_t time, int32_t id, wl_fixed_t x, wl_fixed_t y);
    static void OnTouchFrame(void*, wl_touch*) {}
    static void OnTouchCancel(void* data, wl_touch*);

    Host& m_Host;
    wl_seat* m_Seat;
    std::unique_ptr<WaylandCursor> m_Cursor;
    wl_keyboard* m_Keyboard = nullptr;
    wl_pointer* m_Pointer = nullptr;
    wl_touch* m_Touch = nullptr;

    xkb_context* m_Context = nullptr;
    // The keymap in use (the first of the two last ones the compositor sent) and its state.
    struct KnownKeymap {
        std::string text;
        xkb_keymap* keymap = nullptr;
    };
    std::array<KnownKeymap, 2> m_Keymaps;
    xkb_keymap* m_Keymap = nullptr;
    xkb_state* m_State = nullptr;
    NativeWindow m_KeyboardWindow = 0;
    bool m_RepeatTold = false;
    std::optional<KeyRepeatPace> m_Pace;
    uint32_t m_RepeatKey = 0; // the evdev code of the key that repeats; 0: none
    Event m_RepeatEvent;
    Clock::time_point m_NextRepeat;

    NativeWindow m_PointerWindow = 0;
    int m_PointerX = 0;
    int m_PointerY = 0;
    bool m_LeftHeld = false;
    bool m_RightHeld = false;
    std::map<int32_t, Finger> m_Fingers;
    uint32_t m_LastSerial = 0;
};

} // namespace toolkit::platform
