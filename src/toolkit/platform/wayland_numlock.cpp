// The keyboard's NumLock state on Wayland, read from the compositor on a keyboard of our own: the
// same seat's wl_keyboard on SDL's connection, its events on a queue of ours that only this file
// dispatches, so SDL's own handling is untouched. The keymap says which modifier bit NumLock is.
// The Wayland client library and xkbcommon are looked up at run time (dlopen), as SDL itself does:
// a machine without Wayland must still run the program (the portable folder expects neither), so
// the calls go through the library functions the protocol headers' inline helpers would call.
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdarg>
#include <cstring>

#include "toolkit/platform/wayland_window.h"

namespace toolkit::platform {

namespace {

// What this file calls of the two libraries, found once; none when either is missing.
struct WaylandCalls {
    decltype(&wl_display_create_queue) createQueue;
    decltype(&wl_event_queue_destroy) destroyQueue;
    decltype(&wl_proxy_create_wrapper) createWrapper;
    decltype(&wl_proxy_wrapper_destroy) destroyWrapper;
    decltype(&wl_proxy_set_queue) setQueue;
    decltype(&wl_proxy_marshal_flags) marshalFlags;
    decltype(&wl_proxy_add_listener) addListener;
    decltype(&wl_proxy_get_version) getVersion;
    decltype(&wl_proxy_destroy) destroyProxy;
    decltype(&wl_display_roundtrip_queue) roundtripQueue;
    decltype(&wl_display_dispatch_queue_pending) dispatchQueuePending;
    const wl_interface* registryInterface;
    const wl_interface* seatInterface;
    const wl_interface* keyboardInterface;
    decltype(&xkb_context_new) contextNew;
    decltype(&xkb_context_unref) contextUnref;
    decltype(&xkb_keymap_new_from_buffer) keymapNewFromBuffer;
    decltype(&xkb_keymap_mod_get_index) keymapModGetIndex;
    decltype(&xkb_keymap_unref) keymapUnref;
};

template <typename T>
bool Find(void* library, const char* name, T& to)
{
    to = reinterpret_cast<T>(dlsym(library, name));
    return to != nullptr;
}

// Loaded on first use and kept: SDL's own dlopen of the same library finds this copy.
const WaylandCalls* Calls()
{
    static const WaylandCalls* calls = []() -> const WaylandCalls* {
        void* wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
        void* xkb = dlopen("libxkbcommon.so.0", RTLD_LAZY | RTLD_LOCAL);
        static WaylandCalls c;
        const bool found =
            wayland && xkb && Find(wayland, "wl_display_create_queue", c.createQueue) &&
            Find(wayland, "wl_event_queue_destroy", c.destroyQueue) &&
            Find(wayland, "wl_proxy_create_wrapper", c.createWrapper) &&
            Find(wayland, "wl_proxy_wrapper_destroy", c.destroyWrapper) &&
            Find(wayland, "wl_proxy_set_queue", c.setQueue) &&
            Find(wayland, "wl_proxy_marshal_flags", c.marshalFlags) &&
            Find(wayland, "wl_proxy_add_listener", c.addListener) &&
            Find(wayland, "wl_proxy_get_version", c.getVersion) && Find(wayland, "wl_proxy_destroy", c.destroyProxy) &&
            Find(wayland, "wl_display_roundtrip_queue", c.roundtripQueue) &&
            Find(wayland, "wl_display_dispatch_queue_pending", c.dispatchQueuePending) &&
            Find(wayland, "wl_registry_interface", c.registryInterface) &&
            Find(wayland, "wl_seat_interface", c.seatInterface) &&
            Find(wayland, "wl_keyboard_interface", c.keyboardInterface) && Find(xkb, "xkb_context_new", c.contextNew) &&
            Find(xkb, "xkb_context_unref", c.contextUnref) &&
            Find(xkb, "xkb_keymap_new_from_buffer", c.keymapNewFromBuffer) &&
            Find(xkb, "xkb_keymap_mod_get_index", c.keymapModGetIndex) && Find(xkb, "xkb_keymap_unref", c.keymapUnref);
        return found ? &c : nullptr;
    }();
    return calls;
}

wl_proxy* AsProxy(void* object) { return static_cast<wl_proxy*>(object); }

struct NumLockWatch {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_display* wrapper = nullptr; // the display as a proxy whose new objects use our queue
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    xkb_mod_mask_t numMask = 0; // 0: the keymap is not known (or has no NumLock)
    bool known = false;         // the compositor told the locked modifiers
    bool numLock = false;
};

NumLockWatch* g_Watch = nullptr;

void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
{
    auto* watch = static_cast<NumLockWatch*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            const WaylandCalls& c = *Calls();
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
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t)
{
    auto* watch = static_cast<NumLockWatch*>(data);
    if (watch->numMask == 0)
        return;
    watch->known = true;
    watch->numLock = ((depressed | latched | locked) & watch->numMask) != 0;
}

const wl_keyboard_listener kKeyboardListener = {OnKeymap, OnEnter, OnLeave, OnKey, OnModifiers, OnRepeatInfo};

void OnCapabilities(void* data, wl_seat* seat, uint32_t capabilities)
{
    auto* watch = static_cast<NumLockWatch*>(data);
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const WaylandCalls& c = *Calls();
    if (hasKeyboard && !watch->keyboard) {
        // wl_seat.get_keyboard: a new wl_keyboard.
        watch->keyboard = reinterpret_cast<wl_keyboard*>(c.marshalFlags(
            AsProxy(seat), WL_SEAT_GET_KEYBOARD, c.keyboardInterface, c.getVersion(AsProxy(seat)), 0, nullptr));
        if (watch->keyboard)
            c.addListener(AsProxy(watch->keyboard),
                          reinterpret_cast<void (**)(void)>(const_cast<wl_keyboard_listener*>(&kKeyboardListener)),
                          watch);
    } else if (!hasKeyboard && watch->keyboard) {
        c.destroyProxy(AsProxy(watch->keyboard));
        watch->keyboard = nullptr;
        watch->known = false;
    }
}

void OnSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* watch = static_cast<NumLockWatch*>(data);
    if (watch->seat || std::strcmp(interface, Calls()->seatInterface->name) != 0)
        return;
    // Version 4 has everything used here (the keymap, the modifiers, repeat info).
    const uint32_t wanted = version < 4 ? version : 4;
    const WaylandCalls& c = *Calls();
    // wl_registry.bind: the global's name, then the new object's interface name, version and id.
    watch->seat = reinterpret_cast<wl_seat*>(c.marshalFlags(AsProxy(registry), WL_REGISTRY_BIND, c.seatInterface,
                                                            wanted, 0, name, c.seatInterface->name, wanted, nullptr));
    if (watch->seat)
        c.addListener(AsProxy(watch->seat),
                      reinterpret_cast<void (**)(void)>(const_cast<wl_seat_listener*>(&kSeatListener)), watch);
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

} // namespace

void WatchWaylandNumLock(SDL_Window* window)
{
    if (g_Watch || !window || !OnWayland() || !Calls())
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display)
        return;
    const WaylandCalls& c = *Calls();
    auto* watch = new NumLockWatch;
    watch->display = info.info.wl.display;
    watch->queue = c.createQueue(watch->display);
    watch->wrapper = static_cast<wl_display*>(c.createWrapper(watch->display));
    // wl_display.get_registry, on the wrapper whose queue is ours: the registry's events come there.
    if (watch->queue && watch->wrapper) {
        c.setQueue(AsProxy(watch->wrapper), watch->queue);
        watch->registry = reinterpret_cast<wl_registry*>(
            c.marshalFlags(AsProxy(watch->wrapper), WL_DISPLAY_GET_REGISTRY, c.registryInterface,
                           c.getVersion(AsProxy(watch->wrapper)), 0, nullptr));
    }
    if (!watch->registry) {
        if (watch->wrapper)
            c.destroyWrapper(watch->wrapper);
        if (watch->queue)
            c.destroyQueue(watch->queue);
        delete watch;
        return;
    }
    c.addListener(AsProxy(watch->registry),
                  reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&kRegistryListener)), watch);
    g_Watch = watch;
    // The globals, then the seat's capabilities, then the keyboard's keymap; the modifiers follow
    // whenever one of the program's windows has the keyboard.
    for (int i = 0; i < 3; ++i)
        c.roundtripQueue(watch->display, watch->queue);
}

Uint16 KeyModifiers(Uint16 mod)
{
    if (!g_Watch)
        return mod;
    Calls()->dispatchQueuePending(g_Watch->display, g_Watch->queue);
    if (!g_Watch->known)
        return mod;
    return g_Watch->numLock ? static_cast<Uint16>(mod | KMOD_NUM) : static_cast<Uint16>(mod & ~KMOD_NUM);
}

void StopWaylandNumLockWatch()
{
    NumLockWatch* watch = g_Watch;
    if (!watch)
        return;
    g_Watch = nullptr;
    const WaylandCalls& c = *Calls();
    if (watch->keyboard)
        c.destroyProxy(AsProxy(watch->keyboard));
    if (watch->seat)
        c.destroyProxy(AsProxy(watch->seat));
    c.destroyProxy(AsProxy(watch->registry));
    c.destroyWrapper(watch->wrapper);
    c.destroyQueue(watch->queue);
    delete watch;
}

} // namespace toolkit::platform
