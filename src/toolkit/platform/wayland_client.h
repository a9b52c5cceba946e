// The Wayland client library's functions and interfaces this folder calls, looked up at run time
// (dlopen), as SDL itself does: a machine without Wayland must still run the program (the portable
// folder expects no Wayland library), so the requests go through the library functions the
// protocol headers' inline helpers would call. Only calls that libwayland 1.18 has (the oldest
// library the portable folder is built against): no marshal-with-flags, which came in 1.20.
#pragma once

#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

namespace toolkit::platform {

struct WaylandClient {
    decltype(&wl_display_connect) connect;
    decltype(&wl_display_disconnect) disconnect;
    decltype(&wl_display_get_fd) getFd;
    decltype(&wl_display_prepare_read_queue) prepareReadQueue;
    decltype(&wl_display_read_events) readEvents;
    decltype(&wl_display_cancel_read) cancelRead;
    decltype(&wl_display_create_queue) createQueue;
    decltype(&wl_event_queue_destroy) destroyQueue;
    decltype(&wl_proxy_create_wrapper) createWrapper;
    decltype(&wl_proxy_wrapper_destroy) destroyWrapper;
    decltype(&wl_proxy_set_queue) setQueue;
    decltype(&wl_proxy_marshal) marshal;
    decltype(&wl_proxy_marshal_constructor) marshalConstructor;
    decltype(&wl_proxy_marshal_constructor_versioned) marshalConstructorVersioned;
    decltype(&wl_proxy_add_listener) addListener;
    decltype(&wl_proxy_get_version) getVersion;
    decltype(&wl_proxy_destroy) destroyProxy;
    decltype(&wl_display_roundtrip_queue) roundtripQueue;
    decltype(&wl_display_dispatch_queue_pending) dispatchQueuePending;
    decltype(&wl_display_flush) flush;
    const wl_interface* registryInterface;
    const wl_interface* compositorInterface;
    const wl_interface* surfaceInterface;
    const wl_interface* outputInterface;
    const wl_interface* pointerInterface;
    const wl_interface* touchInterface;
    const wl_interface* seatInterface;
    const wl_interface* keyboardInterface;
    const wl_interface* shmInterface;
    const wl_interface* shmPoolInterface;
    const wl_interface* bufferInterface;
    const wl_interface* callbackInterface;
};

// The library's calls, found once; null when the library is missing.
const WaylandClient* Wayland();

inline wl_proxy* AsProxy(void* object) { return static_cast<wl_proxy*>(object); }

// Sends `object`'s destructor request `opcode` (one without arguments), then frees the proxy.
void SendDestroy(void* object, uint32_t opcode);

// Adds `listener` (a protocol header's listener struct) to `object`; false when it had one.
template <typename Listener>
bool Listen(void* object, const Listener& listener, void* data)
{
    return Wayland()->addListener(AsProxy(object), reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener)),
                                  data) == 0;
}

// A registry of `display` whose events, and those of every global bound through it, come on a
// queue of the caller's own (which only the caller dispatches), so SDL's handling is untouched.
struct PrivateRegistry {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_display* wrapper = nullptr; // the display as a proxy whose new objects use the queue
    wl_registry* registry = nullptr;

    // False (and nothing held) when it could not be made.
    bool Open(wl_display* on);
    void Close();
    // Binds the global `name` at `version` (what a registry listener's global event named).
    void* Bind(uint32_t name, const wl_interface* interface, uint32_t version) const;
};

} // namespace toolkit::platform
