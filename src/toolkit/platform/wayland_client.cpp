// The Wayland client library, opened on first use, and the private registry built on it.
#include "toolkit/platform/wayland_client.h"

#include <dlfcn.h>

namespace toolkit::platform {

namespace {

template <typename T>
bool Find(void* library, const char* name, T& to)
{
    to = reinterpret_cast<T>(dlsym(library, name));
    return to != nullptr;
}

} // namespace

// Loaded on first use and kept: SDL's own dlopen of the same library finds this copy.
const WaylandClient* Wayland()
{
    static const WaylandClient* calls = []() -> const WaylandClient* {
        void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
        static WaylandClient c;
        const bool found =
            library && Find(library, "wl_display_connect", c.connect) &&
            Find(library, "wl_display_disconnect", c.disconnect) && Find(library, "wl_display_get_fd", c.getFd) &&
            Find(library, "wl_display_prepare_read_queue", c.prepareReadQueue) &&
            Find(library, "wl_display_read_events", c.readEvents) &&
            Find(library, "wl_display_cancel_read", c.cancelRead) &&
            Find(library, "wl_display_create_queue", c.createQueue) &&
            Find(library, "wl_event_queue_destroy", c.destroyQueue) &&
            Find(library, "wl_proxy_create_wrapper", c.createWrapper) &&
            Find(library, "wl_proxy_wrapper_destroy", c.destroyWrapper) &&
            Find(library, "wl_proxy_set_queue", c.setQueue) && Find(library, "wl_proxy_marshal", c.marshal) &&
            Find(library, "wl_proxy_marshal_constructor", c.marshalConstructor) &&
            Find(library, "wl_proxy_marshal_constructor_versioned", c.marshalConstructorVersioned) &&
            Find(library, "wl_proxy_add_listener", c.addListener) &&
            Find(library, "wl_proxy_get_version", c.getVersion) && Find(library, "wl_proxy_destroy", c.destroyProxy) &&
            Find(library, "wl_display_roundtrip_queue", c.roundtripQueue) &&
            Find(library, "wl_display_dispatch_queue_pending", c.dispatchQueuePending) &&
            Find(library, "wl_display_flush", c.flush) && Find(library, "wl_registry_interface", c.registryInterface) &&
            Find(library, "wl_compositor_interface", c.compositorInterface) &&
            Find(library, "wl_surface_interface", c.surfaceInterface) &&
            Find(library, "wl_output_interface", c.outputInterface) &&
            Find(library, "wl_pointer_interface", c.pointerInterface) &&
            Find(library, "wl_touch_interface", c.touchInterface) &&
            Find(library, "wl_seat_interface", c.seatInterface) &&
            Find(library, "wl_keyboard_interface", c.keyboardInterface) &&
            Find(library, "wl_shm_interface", c.shmInterface) &&
            Find(library, "wl_shm_pool_interface", c.shmPoolInterface) &&
            Find(library, "wl_buffer_interface", c.bufferInterface) &&
            Find(library, "wl_callback_interface", c.callbackInterface);
        return found ? &c : nullptr;
    }();
    return calls;
}

bool PrivateRegistry::Open(wl_display* on)
{
    const WaylandClient* c = Wayland();
    if (!c || !on)
        return false;
    display = on;
    queue = c->createQueue(display);
    wrapper = queue ? static_cast<wl_display*>(c->createWrapper(display)) : nullptr;
    if (wrapper) {
        c->setQueue(AsProxy(wrapper), queue);
        // wl_display.get_registry, on the wrapper whose queue is ours: the registry's events come there.
        registry = reinterpret_cast<wl_registry*>(
            c->marshalConstructor(AsProxy(wrapper), WL_DISPLAY_GET_REGISTRY, c->registryInterface, nullptr));
    }
    if (!registry) {
        Close();
        return false;
    }
    return true;
}

void PrivateRegistry::Close()
{
    const WaylandClient* c = Wayland();
    if (registry)
        c->destroyProxy(AsProxy(registry));
    if (wrapper)
        c->destroyWrapper(wrapper);
    if (queue)
        c->destroyQueue(queue);
    *this = PrivateRegistry{};
}

void* PrivateRegistry::Bind(uint32_t name, const wl_interface* interface, uint32_t version) const
{
    // wl_registry.bind: the global's name, then the new object's interface name, version and id.
    return Wayland()->marshalConstructorVersioned(AsProxy(registry), WL_REGISTRY_BIND, interface, version, name,
                                                  interface->name, version, nullptr);
}

void SendDestroy(void* object, uint32_t opcode)
{
    const WaylandClient* c = Wayland();
    c->marshal(AsProxy(object), opcode);
    c->destroyProxy(AsProxy(object));
}

} // namespace toolkit::platform
