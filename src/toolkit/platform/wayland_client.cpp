// The Wayland client library, opened on first use, and the private registry built on it.
#include "toolkit/platform/wayland_client.h"

#include <dlfcn.h>

#include "toolkit/base/library_symbol.h"

namespace toolkit::platform {

using toolkit::base::FindSymbol;

// Loaded on first use and kept: SDL's own dlopen of the same library finds this copy.
const WaylandClient* Wayland()
{
    // The first call runs this once and keeps the result: a missing library or any one missing
    // name leaves null for every later call, with no second dlopen. The chain of && stops at the
    // first name not found, so callers get all the calls or none.
    static const WaylandClient* calls = []() -> const WaylandClient* {
        void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
        static WaylandClient c;
        // Both kinds of entry come from the same lookup: the *_interface names are data symbols,
        // so what is stored is the address of the library's own wl_interface description.
        const bool found =
            library && FindSymbol(library, "wl_display_connect", c.connect) &&
            FindSymbol(library, "wl_display_disconnect", c.disconnect) &&
            FindSymbol(library, "wl_display_get_fd", c.getFd) &&
            FindSymbol(library, "wl_display_prepare_read_queue", c.prepareReadQueue) &&
            FindSymbol(library, "wl_display_read_events", c.readEvents) &&
            FindSymbol(library, "wl_display_cancel_read", c.cancelRead) &&
            FindSymbol(library, "wl_display_create_queue", c.createQueue) &&
            FindSymbol(library, "wl_event_queue_destroy", c.destroyQueue) &&
            FindSymbol(library, "wl_proxy_create_wrapper", c.createWrapper) &&
            FindSymbol(library, "wl_proxy_wrapper_destroy", c.destroyWrapper) &&
            FindSymbol(library, "wl_proxy_set_queue", c.setQueue) &&
            FindSymbol(library, "wl_proxy_marshal", c.marshal) &&
            FindSymbol(library, "wl_proxy_marshal_constructor", c.marshalConstructor) &&
            FindSymbol(library, "wl_proxy_marshal_constructor_versioned", c.marshalConstructorVersioned) &&
            FindSymbol(library, "wl_proxy_add_listener", c.addListener) &&
            FindSymbol(library, "wl_proxy_get_version", c.getVersion) &&
            FindSymbol(library, "wl_proxy_destroy", c.destroyProxy) &&
            FindSymbol(library, "wl_display_roundtrip_queue", c.roundtripQueue) &&
            FindSymbol(library, "wl_display_dispatch_queue_pending", c.dispatchQueuePending) &&
            FindSymbol(library, "wl_display_flush", c.flush) &&
            FindSymbol(library, "wl_registry_interface", c.registryInterface) &&
            FindSymbol(library, "wl_compositor_interface", c.compositorInterface) &&
            FindSymbol(library, "wl_surface_interface", c.surfaceInterface) &&
            FindSymbol(library, "wl_output_interface", c.outputInterface) &&
            FindSymbol(library, "wl_pointer_interface", c.pointerInterface) &&
            FindSymbol(library, "wl_touch_interface", c.touchInterface) &&
            FindSymbol(library, "wl_seat_interface", c.seatInterface) &&
            FindSymbol(library, "wl_keyboard_interface", c.keyboardInterface) &&
            FindSymbol(library, "wl_shm_interface", c.shmInterface) &&
            FindSymbol(library, "wl_shm_pool_interface", c.shmPoolInterface) &&
            FindSymbol(library, "wl_buffer_interface", c.bufferInterface) &&
            FindSymbol(library, "wl_callback_interface", c.callbackInterface);
        return found ? &c : nullptr;
    }();
    return calls;
}

bool PrivateRegistry::Open(wl_display* on)
{
    const WaylandClient* c = Wayland();
    // Nothing is stored on this early return, so the registry stays empty and Close has nothing to
    // release.
    if (!c || !on)
        return false;
    display = on;
    queue = c->createQueue(display);
    // Each step runs only when the previous one succeeded; the wrapper is a second proxy for the
    // same display, so the display's default queue keeps receiving only its own events.
    wrapper = queue ? static_cast<wl_display*>(c->createWrapper(display)) : nullptr;
    if (wrapper) {
        // Objects made from the wrapper inherit its queue, so the registry below and every global
        // bound through it deliver on `queue`.
        c->setQueue(AsProxy(wrapper), queue);
        // wl_display.get_registry, on the wrapper whose queue is ours: the registry's events come there.
        registry = reinterpret_cast<wl_registry*>(
            c->marshalConstructor(AsProxy(wrapper), WL_DISPLAY_GET_REGISTRY, c->registryInterface, nullptr));
    }
    // A null registry covers a failure at any earlier step too; Close then releases whichever of
    // queue and wrapper were made and clears `display`.
    if (!registry) {
        Close();
        return false;
    }
    return true;
}

void PrivateRegistry::Close()
{
    const WaylandClient* c = Wayland();
    // Released in reverse order of creation, the queue last since the proxies above were assigned
    // to it; the display itself is left for the caller to disconnect.
    if (registry)
        c->destroyProxy(AsProxy(registry));
    if (wrapper)
        c->destroyWrapper(wrapper);
    if (queue)
        c->destroyQueue(queue);
    *this = PrivateRegistry{};
}

// Requires a successful Open. The new proxy is made from the registry, so it inherits the private
// queue; `version` must not exceed what the global advertised, which WaylandDisplay ensures by
// taking the smaller of the two.
void* PrivateRegistry::Bind(uint32_t name, const wl_interface* interface, uint32_t version) const
{
    // wl_registry.bind: the global's name, then the new object's interface name, version and id.
    return Wayland()->marshalConstructorVersioned(AsProxy(registry), WL_REGISTRY_BIND, interface, version, name,
                                                  interface->name, version, nullptr);
}

void SendDestroy(void* object, uint32_t opcode)
{
    const WaylandClient* c = Wayland();
    // The request is marshalled while the proxy still exists; after the destroy, `object` must not
    // be used again.
    c->marshal(AsProxy(object), opcode);
    c->destroyProxy(AsProxy(object));
}

} // namespace toolkit::platform
