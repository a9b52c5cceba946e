// The keyboard as the Wayland compositor describes it to this client, read on a keyboard of our
// own: the same seat's wl_keyboard on SDL's connection, its events on a queue of ours that only
// this file dispatches, so SDL's own handling is untouched. It gives the NumLock state (the keymap
// says which modifier bit NumLock is) and the compositor's key repeat. xkbcommon is looked up at
// run time (dlopen), like the Wayland client library (wayland_client.h).
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "toolkit/platform/wayland_client.h"
#include "toolkit/platform/wayland_window.h"
#include "toolkit/platform/xkb_library.h"

namespace toolkit::platform {

namespace {

struct KeyboardWatch {
    PrivateRegistry registry;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    xkb_mod_mask_t numMask = 0; // 0: the keymap is not known (or has no NumLock)
    bool known = false;         // the compositor told the locked modifiers
    bool numLock = false;
    std::optional<KeyRepeatPace> repeat; // told by the compositor; none when it switched repeat off
    bool repeatKnown = false;
};

KeyboardWatch* g_Watch = nullptr;

void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
{
    auto* watch = static_cast<KeyboardWatch*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            const XkbCalls& c = *Xkb();
            xkb_context* context = c.contextNew(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
            xkb_keymap* keymap = context ? c.keymapNewFromBuffer(context, static_cast<const char*>(text),
                                                                 strnlen(static_cast<const char*>(text), size),
                                                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                                         : nullptr;
            if (keymap) {
                const xkb_mod_index_t index = c.keymapModGetIndex(keymap, XKB_MOD_NAME_NUM);
                watch->numMask = index == XKB_MOD_INVALID ? 0 : (1u << index);
                c.keymapUnref(keymap);
            }
            if (context)
                c.contextUnref(context);
            munmap(text, size);
        }
    }
    close(fd);
}

void OnEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}

// `rate` keys a second (0: no repeat) after `delay` milliseconds.
void OnRepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay)
{
    auto* watch = static_cast<KeyboardWatch*>(data);
    watch->repeatKnown = true;
    if (rate <= 0 || delay <= 0)
        watch->repeat.reset();
    else
        watch->repeat = KeyRepeatPace{delay, std::max(1, 1000 / rate)};
}

void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t)
{
    auto* watch = static_cast<KeyboardWatch*>(data);
    if (watch->numMask == 0)
        return;
    watch->known = true;
    watch->numLock = ((depressed | latched | locked) & watch->numMask) != 0;
}

const wl_keyboard_listener kKeyboardListener = {OnKeymap, OnEnter, OnLeave, OnKey, OnModifiers, OnRepeatInfo};

void OnCapabilities(void* data, wl_seat* seat, uint32_t capabilities)
{
    auto* watch = static_cast<KeyboardWatch*>(data);
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const WaylandClient& c = *Wayland();
    if (hasKeyboard && !watch->keyboard) {
        // wl_seat.get_keyboard: a new wl_keyboard.
        watch->keyboard = reinterpret_cast<wl_keyboard*>(
            c.marshalConstructor(AsProxy(seat), WL_SEAT_GET_KEYBOARD, c.keyboardInterface, nullptr));
        if (watch->keyboard)
            Listen(watch->keyboard, kKeyboardListener, watch);
    } else if (!hasKeyboard && watch->keyboard) {
        c.destroyProxy(AsProxy(watch->keyboard));
        watch->keyboard = nullptr;
        watch->known = false;
    }
}

void OnSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};

void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version)
{
    auto* watch = static_cast<KeyboardWatch*>(data);
    if (watch->seat || std::strcmp(interface, Wayland()->seatInterface->name) != 0)
        return;
    // Version 4 has everything used here (the keymap, the modifiers, repeat info).
    watch->seat =
        static_cast<wl_seat*>(watch->registry.Bind(name, Wayland()->seatInterface, version < 4 ? version : 4));
    if (watch->seat)
        Listen(watch->seat, kSeatListener, watch);
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// Reads what the compositor said since the last look.
void Catch()
{
    if (g_Watch)
        Wayland()->dispatchQueuePending(g_Watch->registry.display, g_Watch->registry.queue);
}

} // namespace

void WatchWaylandKeyboard(SDL_Window* window)
{
    if (g_Watch || !window || !OnWayland() || !Wayland() || !Xkb())
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display)
        return;
    auto* watch = new KeyboardWatch;
    if (!watch->registry.Open(info.info.wl.display)) {
        delete watch;
        return;
    }
    Listen(watch->registry.registry, kRegistryListener, watch);
    g_Watch = watch;
    // The globals, then the seat's capabilities, then the keyboard's keymap and repeat; the
    // modifiers follow whenever one of the program's windows has the keyboard.
    for (int i = 0; i < 3; ++i)
        Wayland()->roundtripQueue(watch->registry.display, watch->registry.queue);
}

Uint16 KeyModifiers(Uint16 mod)
{
    Catch();
    if (!g_Watch || !g_Watch->known)
        return mod;
    return g_Watch->numLock ? static_cast<Uint16>(mod | KMOD_NUM) : static_cast<Uint16>(mod & ~KMOD_NUM);
}

std::optional<KeyRepeatPace> WaylandKeyRepeat()
{
    Catch();
    if (!g_Watch || !g_Watch->repeatKnown)
        return std::nullopt;
    return g_Watch->repeat;
}

void StopWaylandKeyboardWatch()
{
    KeyboardWatch* watch = g_Watch;
    if (!watch)
        return;
    g_Watch = nullptr;
    const WaylandClient& c = *Wayland();
    if (watch->keyboard)
        c.destroyProxy(AsProxy(watch->keyboard));
    if (watch->seat)
        c.destroyProxy(AsProxy(watch->seat));
    watch->registry.Close();
    delete watch;
}

} // namespace toolkit::platform
