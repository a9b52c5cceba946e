// The keyboard's NumLock state on Wayland, read from the compositor on a keyboard of our own: the
// same seat's wl_keyboard on SDL's connection, its events on a queue of ours that only this file
// dispatches, so SDL's own handling is untouched. The keymap says which modifier bit NumLock is.
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>

#include "toolkit/platform/wayland_window.h"

namespace toolkit::platform {

namespace {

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
            xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
            xkb_keymap* keymap =
                context ? xkb_keymap_new_from_buffer(context, static_cast<const char*>(text),
                                                     strnlen(static_cast<const char*>(text), size),
                                                     XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                        : nullptr;
            if (keymap) {
                const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_NUM);
                watch->numMask = index == XKB_MOD_INVALID ? 0 : (1u << index);
                xkb_keymap_unref(keymap);
            }
            if (context)
                xkb_context_unref(context);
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
    if (hasKeyboard && !watch->keyboard) {
        watch->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(watch->keyboard, &kKeyboardListener, watch);
    } else if (!hasKeyboard && watch->keyboard) {
        wl_keyboard_destroy(watch->keyboard);
        watch->keyboard = nullptr;
        watch->known = false;
    }
}

void OnSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* watch = static_cast<NumLockWatch*>(data);
    if (watch->seat || std::strcmp(interface, wl_seat_interface.name) != 0)
        return;
    // Version 4 has everything used here (the keymap, the modifiers, repeat info).
    const uint32_t wanted = version < 4 ? version : 4;
    watch->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, wanted));
    wl_seat_add_listener(watch->seat, &kSeatListener, watch);
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

} // namespace

void WatchWaylandNumLock(SDL_Window* window)
{
    if (g_Watch || !window || !OnWayland())
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display)
        return;
    auto* watch = new NumLockWatch;
    watch->display = info.info.wl.display;
    watch->queue = wl_display_create_queue(watch->display);
    watch->wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(watch->display));
    if (!watch->queue || !watch->wrapper) {
        if (watch->wrapper)
            wl_proxy_wrapper_destroy(watch->wrapper);
        if (watch->queue)
            wl_event_queue_destroy(watch->queue);
        delete watch;
        return;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(watch->wrapper), watch->queue);
    watch->registry = wl_display_get_registry(watch->wrapper);
    wl_registry_add_listener(watch->registry, &kRegistryListener, watch);
    g_Watch = watch;
    // The globals, then the seat's capabilities, then the keyboard's keymap; the modifiers follow
    // whenever one of the program's windows has the keyboard.
    for (int i = 0; i < 3; ++i)
        wl_display_roundtrip_queue(watch->display, watch->queue);
}

Uint16 KeyModifiers(Uint16 mod)
{
    if (!g_Watch)
        return mod;
    wl_display_dispatch_queue_pending(g_Watch->display, g_Watch->queue);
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
    if (watch->keyboard)
        wl_keyboard_destroy(watch->keyboard);
    if (watch->seat)
        wl_seat_destroy(watch->seat);
    wl_registry_destroy(watch->registry);
    wl_proxy_wrapper_destroy(watch->wrapper);
    wl_event_queue_destroy(watch->queue);
    delete watch;
}

} // namespace toolkit::platform
