// Our Wayland driver: the connection, the globals, the outputs, the toplevel windows and the wait.
#include "toolkit/platform/wayland_display.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "toolkit/platform/injected_events.h"
#include "toolkit/platform/sdl_game_controllers.h"
#include "toolkit/platform/wayland_client.h"
#include "toolkit/platform/wayland_cursor.h"
#include "toolkit/platform/wayland_seat.h"
#include "toolkit/platform/wayland_shm_buffers.h"
#include "toolkit/platform/wayland_sizes.h"
#include "toolkit/platform/wayland_xdg_shell.h"
#include "toolkit/platform/xkb_library.h"

namespace toolkit::platform {

namespace {

// The versions bound: what the code here speaks (wl_surface 4 damages in buffer pixels).
constexpr uint32_t kCompositorVersion = 4;
// Outputs below version 2 are skipped in Global, since the scale event that Scale relies on starts
// at version 2; higher versions are bound as 2.
constexpr uint32_t kOutputVersion = 2;
// The seat is bound at the smaller of this and the advertised version, in Connect after the first
// roundtrip.
constexpr uint32_t kSeatVersion = 5;

// One per wl_output global; `name` is the registry name that GlobalRemoved matches, and `state` is
// filled by the output listeners below.
struct Output {
    uint32_t name = 0;
    wl_output* output = nullptr;
    OutputState state;
};

// Owned by m_Windows through unique_ptr, so its address stays fixed while it exists: the xdg
// listeners and the activation-token listener receive that address as their data.
struct TopLevel {
    NativeWindow id = 0;
    std::string title;
    CRect rect;
    bool framed = false;
    bool fullscreen = false;
    // 0 for no owner; cleared in every window whose owner is destroyed.
    NativeWindow owner = 0;
    wl_surface* surface = nullptr;
    wl_proxy* xdgSurface = nullptr;
    wl_proxy* toplevel = nullptr;
    wl_proxy* decoration = nullptr;
    std::unique_ptr<ShmBuffers> buffers;
    bool shown = false;
    bool configured = false;   // the compositor configured it since it was made or unmapped
    bool showOwed = false;     // shown and configured, the newest picture not yet handed over
    wl_proxy* token = nullptr; // a request for the focus, being answered
    std::string activation;    // the compositor's answer, used once the window shows its picture
    class WaylandDisplay* display = nullptr;
};

// The program's name as the compositor's application id (what a desktop groups windows by).
std::string ApplicationId()
{
    char path[4096];
    // readlink does not end the text with a NUL, so one byte is kept free and written below; a
    // failed or empty read gives the fallback name.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "toolkit";
    path[length] = '\0';
    // The last path component only: /usr/bin/editor gives editor.
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Also the seat's host: WaylandSeat turns surfaces into window ids, asks for the scale and pushes
// or withdraws events through the overrides below.
class WaylandDisplay final : public Display, public WaylandSeat::Host {
public:
    ~WaylandDisplay() override { Disconnect(); }

    // Returns at once once started; a failed Connect is undone by Disconnect, leaving m_Failure to
    // explain why, so a later call may try again.
    bool Start() override
    {
        if (m_Started)
            return true;
        if (!Connect()) {
            Disconnect();
            return false;
        }
        // The window system handles the end signals; SDL's controller subsystem must not take them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        m_Started = true;
        return true;
    }

    bool IsStarted() const override { return m_Started; }
    std::string FailureReason() const override { return m_Failure; }

    // Device pixels of the first output, the same output whose scale every window uses; empty
    // without a display or any output.
    CSize ScreenSize() override
    {
        if (!Start() || m_Outputs.empty())
            return CSize();
        return m_Outputs.front()->state.DeviceSize();
    }

    // The default pace when there is no seat or the seat reports none.
    KeyRepeatPace KeyRepeat() override
    {
        const std::optional<KeyRepeatPace> pace = m_Seat ? m_Seat->RepeatPace() : std::nullopt;
        return pace.value_or(KeyRepeatPace{});
    }

    // Surface, buffers and role are made at once, but nothing appears until ShowTopLevel and the
    // compositor's configure. Ids count up from 1 and are never reused, even when a later step
    // fails after one is taken.
    NativeWindow CreateTopLevel(const std::string& title, const CRect& rect, bool framed) override
    {
        if (!Start())
            return 0;
        const WaylandClient& c = *Wayland();
        auto w = std::make_unique<TopLevel>();
        w->surface = reinterpret_cast<wl_surface*>(
            c.marshalConstructor(AsProxy(m_Compositor), WL_COMPOSITOR_CREATE_SURFACE, c.surfaceInterface, nullptr));
        if (!w->surface) {
            m_Failure = "the compositor made no surface";
            return 0;
        }
        w->id = ++m_LastId;
        w->title = title;
        w->rect = rect;
        w->framed = framed;
        // An unframed window whose rectangle covers the screen becomes a full-screen toplevel on
        // the first output instead of a fixed-size one.
        w->fullscreen = !framed && CoversScreen(rect, ScreenBounds());
        w->display = this;
        w->buffers = std::make_unique<ShmBuffers>(m_Registry.display, m_Registry.queue, m_Shm, w->surface);
        if (!MakeRole(*w)) {
            SendDestroy(w->surface, WL_SURFACE_DESTROY);
            m_Failure = "the compositor made no desktop window";
            return 0;
        }
        // The first commit, without a buffer: the compositor answers with a configure while the
        // program still prepares its first picture, which is attached as soon as the window is
        // shown (FinishShows). A window exists for the compositor only once it has a picture.
        c.marshal(AsProxy(w->surface), WL_SURFACE_COMMIT);
        // Sent now rather than at the next wait, so the configure can be on its way while the
        // first picture is drawn.
        c.flush(m_Registry.display);
        const NativeWindow id = w->id;
        m_Windows[id] = std::move(w);
        return id;
    }

    // Teardown order: the seat forgets the window first, then the pending token, the buffers, the
    // role objects and last the surface they were made for.
    void DestroyTopLevel(NativeWindow window) override
    {
        const auto it = m_Windows.find(window);
        if (it == m_Windows.end())
            return;
        if (m_Seat)
            m_Seat->Forget(window);
        TopLevel& w = *it->second;
        if (w.token)
            SendDestroy(w.token, xdg::kTokenDestroy);
        w.buffers.reset();
        DropRole(w);
        SendDestroy(w.surface, WL_SURFACE_DESTROY);
        m_Windows.erase(it);
        // Windows it owned keep no dangling owner id.
        for (auto& [id, other] : m_Windows)
            if (other->owner == window)
                other->owner = 0;
        Wayland()->flush(m_Registry.display);
    }

    // The focus is asked for even when the window is already shown, so showing it again raises it.
    void ShowTopLevel(NativeWindow window) override
    {
        TopLevel* w = Find(window);
        if (!w)
            return;
        AskFocus(*w);
        if (w->shown)
            return;
        w->shown = true;
        // If the compositor's configure has already come, FinishShows hands over the picture in
        // this pass; otherwise Configured sets showOwed when it comes.
        w->showOwed = w->configured;
        // Boxes shown after their owner find it now; windows it owns that were shown before it
        // find it too.
        for (auto& [id, other] : m_Windows)
            if (other->owner == window && other->toplevel)
                SetParent(*other, w);
    }

    // Buffers are told first; configured is cleared because the compositor sends a new configure
    // only after the bare commit below.
    void HideTopLevel(NativeWindow window) override
    {
        TopLevel* w = Find(window);
        if (!w || !w->shown)
            return;
        const WaylandClient& c = *Wayland();
        w->shown = false;
        w->configured = false;
        w->showOwed = false;
        w->buffers->Hidden();
        // No buffer unmaps the surface; its role stays, and a bare commit again asks for the
        // configure that showing it again waits for.
        c.marshal(AsProxy(w->surface), WL_SURFACE_ATTACH, nullptr, 0, 0);
        // The first commit applies the null attach and unmaps; the second is the bare commit that
        // starts the configure cycle again.
        c.marshal(AsProxy(w->surface), WL_SURFACE_COMMIT);
        c.marshal(AsProxy(w->surface), WL_SURFACE_COMMIT);
        c.flush(m_Registry.display);
    }

    void SetTitle(NativeWindow window, const std::string& title) override
    {
        TopLevel* w = Find(window);
        if (!w)
            return;
        w->title = title;
        if (w->toplevel)
            Wayland()->marshal(w->toplevel, xdg::kToplevelSetTitle, title.c_str());
    }

    void MoveTopLevel(NativeWindow window, const CRect& rect) override
    {
        // A Wayland client can't place its windows; the size is its own to choose.
        TopLevel* w = Find(window);
        if (!w)
            return;
        // The rectangle is kept for its size, which LockPixels and FixSize use; its position has
        // no effect.
        w->rect = rect;
        // A full-screen window takes the output's size, so no size bounds are sent for it.
        if (w->toplevel && !w->fullscreen)
            FixSize(*w);
    }

    bool IsFramed(NativeWindow window) const override
    {
        const auto it = m_Windows.find(window);
        return it != m_Windows.end() && it->second->framed;
    }

    void SetOwner(NativeWindow window, NativeWindow owner) override
    {
        TopLevel* w = Find(window);
        if (!w)
            return;
        w->owner = owner;
        // An owner that is unknown, not yet shown or the window itself sets no parent;
        // ShowTopLevel sets it when the owner is shown.
        if (w->toplevel)
            SetParent(*w, Find(owner));
    }

    bool LockPixels(NativeWindow window, PixelTarget* target) override
    {
        TopLevel* w = Find(window);
        // The buffer size comes from the window's rectangle and the primary output's scale, the
        // same scale for every window; false for an unknown window or when the lock fails.
        return w && w->buffers->Lock(BufferSize(w->rect.Size(), Scale()), Scale(), target);
    }

    void ShowPixels(NativeWindow window, const CRect& changed) override
    {
        if (TopLevel* w = Find(window))
            w->buffers->Show(changed);
    }

    // timeoutMs: negative waits without limit, 0 looks once without blocking, otherwise waits at
    // most that many milliseconds. Returns true with an event, or with an empty Event after Wake;
    // false when the time ran out.
    bool NextEvent(Event* event, int timeoutMs) override
    {
        // Before Start succeeds, or after Shutdown, only injected events can arrive.
        if (!m_Started) {
            if (TakeEvent(event))
                return true;
            // Without a display there is nothing to wait for but the time.
            if (timeoutMs > 0)
                usleep(static_cast<useconds_t>(timeoutMs) * 1000);
            return false;
        }
        // The controllers start at the first real wait, after the first picture is up (they take
        // some 15 ms).
        if (timeoutMs != 0)
            m_Controllers = StartGameControllers();
        const auto start = WaylandSeat::Clock::now();
        bool looked = false; // the connection was read at least once
        for (;;) {
            // Everything already read is dispatched and turned into events before one is taken.
            Collect();
            if (TakeEvent(event))
                return true;
            if (m_Woken) {
                m_Woken = false;
                *event = Event{};
                return true;
            }
            const auto now = WaylandSeat::Clock::now();
            int wait = -1;
            if (timeoutMs >= 0) {
                const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
                // Time is up, but if the connection was never read this call, one more pass with a
                // zero wait reads what is waiting: with timeoutMs 0, the first pass polls with 0
                // and sets looked, the second returns false.
                if (spent >= timeoutMs) {
                    if (looked)
                        return false;
                    wait = 0; // what already came on the connection counts, even without a wait
                } else {
                    wait = static_cast<int>(timeoutMs - spent);
                }
            }
            if (const auto repeat = m_Seat ? m_Seat->NextRepeat() : std::nullopt) {
                // Rounded up so the wait never ends before the repeat is due; a repeat already
                // overdue gives 0.
                const auto until = std::chrono::ceil<std::chrono::milliseconds>(*repeat - now).count();
                wait = Sooner(wait, static_cast<int>(std::max<std::int64_t>(until, 0)));
            }
            // SDL's controllers are polled, not waited on, so the wait is cut to their period:
            // Sooner(-1, period) gives the period.
            if (m_Controllers)
                wait = Sooner(wait, GameControllerPollPeriod());
            // Returns after the compositor's input, a wake or the wait; the loop then collects
            // again.
            WaitForInput(wait);
            looked = true;
        }
    }

    void Wake() override
    {
        // Adds 1 to the eventfd's counter; several wakes before the next read collapse into one
        // m_Woken. Without a connection there is nothing to wake.
        if (m_Wake >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = write(m_Wake, &one, sizeof one);
        }
    }

    void Inject(const Event& event) override
    {
        // Woken so a NextEvent blocked in poll returns and takes it; injected events come before
        // any other.
        m_Injected.Push(event);
        Wake();
    }

    void Shutdown() override
    {
        // Controllers stop before the connection closes; Disconnect leaves injected events queued.
        StopGameControllers();
        m_Controllers = false;
        Disconnect();
        SDL_Quit(); // what else of SDL ran (sound), as the SDL display does
    }

    // Listeners' entry points.
    void Configured(TopLevel& w, uint32_t serial)
    {
        // Every configure is acknowledged at once, so the next commit answers it.
        Wayland()->marshal(w.xdgSurface, xdg::kSurfaceAckConfigure, serial);
        // The first configure after creation or a hide only marks the window ready; later
        // configures of a shown window push Exposed.
        if (!w.configured) {
            // Its picture, and its Exposed, come once it is shown (FinishShows).
            w.configured = true;
            w.showOwed = w.shown;
            return;
        }
        if (!w.shown)
            return;
        Event e;
        e.kind = EventKind::Exposed;
        e.window = w.id;
        Push(e);
    }

    void CloseAsked(TopLevel& w)
    {
        Event e;
        e.kind = EventKind::CloseAsked;
        e.window = w.id;
        Push(e);
    }

    // Called for each global in the first roundtrip and later as globals appear. The first global
    // of each kind is kept and bound at the smaller of the advertised version and ours; a
    // wl_compositor below version 3 is ignored.
    void Global(uint32_t name, const char* interface, uint32_t version)
    {
        const WaylandClient& c = *Wayland();
        const auto is = [interface](const wl_interface* known) { return std::strcmp(interface, known->name) == 0; };
        const auto bind = [&](const wl_interface* known, uint32_t most) {
            return m_Registry.Bind(name, known, std::min(version, most));
        };
        if (is(c.compositorInterface) && !m_Compositor && version >= 3) {
            m_Compositor = static_cast<wl_compositor*>(bind(c.compositorInterface, kCompositorVersion));
        } else if (is(c.shmInterface) && !m_Shm) {
            m_Shm = static_cast<wl_shm*>(bind(c.shmInterface, 1));
        } else if (is(&xdg::kWmBase) && !m_WmBase) {
            m_WmBase = static_cast<wl_proxy*>(bind(&xdg::kWmBase, xdg::kWmBaseVersion));
            static const xdg::WmBaseListener listener = {OnPing};
            if (m_WmBase)
                Listen(m_WmBase, listener, this);
        } else if (is(&xdg::kActivation) && !m_Activation) {
            m_Activation = static_cast<wl_proxy*>(bind(&xdg::kActivation, xdg::kActivationVersion));
        } else if (is(&xdg::kDecorationManager) && !m_Decorations) {
            m_Decorations = static_cast<wl_proxy*>(bind(&xdg::kDecorationManager, xdg::kDecorationManagerVersion));
        } else if (is(c.seatInterface) && m_SeatName == 0) {
            m_SeatName = name;
            m_SeatVersion = std::min(version, kSeatVersion);
        } else if (is(c.outputInterface) && version >= 2) {
            auto output = std::make_unique<Output>();
            output->name = name;
            output->output = static_cast<wl_output*>(bind(c.outputInterface, kOutputVersion));
            // Set by name: newer headers list events of versions not bound here.
            static const wl_output_listener listener = [] {
                wl_output_listener l{};
                l.geometry = OnGeometry;
                l.mode = OnMode;
                l.done = OnOutputDone;
                l.scale = OnScale;
                return l;
            }();
            if (output->output) {
                // The Output's heap address is the listener's data, so it stays valid as m_Outputs
                // grows.
                Listen(output->output, listener, output.get());
                m_Outputs.push_back(std::move(output));
            }
        }
    }

    void GlobalRemoved(uint32_t name)
    {
        // Only outputs are forgotten here; removing the primary output makes the next one primary.
        std::erase_if(m_Outputs, [name](const std::unique_ptr<Output>& output) {
            if (output->name != name)
                return false;
            Wayland()->destroyProxy(AsProxy(output->output));
            return true;
        });
    }

private:
    // WaylandSeat::Host
    NativeWindow WindowOf(wl_surface* surface) const override
    {
        // 0 for surfaces that are not a window's, such as the cursor's.
        for (const auto& [id, w] : m_Windows)
            if (w->surface == surface)
                return id;
        return 0;
    }
    int ScaleOf(NativeWindow) const override { return Scale(); }
    void Push(const Event& event) override { m_Events.push_back(event); }
    bool Withdraw(EventKind kind, NativeWindow window) override
    {
        // Searched from the newest, so only the latest matching event is removed;
        // std::next(it).base() is the forward iterator at that same element.
        const auto it = std::find_if(m_Events.rbegin(), m_Events.rend(),
                                     [&](const Event& e) { return e.kind == kind && e.window == window; });
        if (it == m_Events.rend())
            return false;
        m_Events.erase(std::next(it).base());
        return true;
    }

    // Negative means no limit: Sooner(-1, 16) is 16, Sooner(40, 16) is 16, Sooner(5, 16) is 5.
    static int Sooner(int wait, int other) { return wait < 0 ? other : std::min(wait, other); }

    // Every window shows the primary output's scale (device pixels per point).
    int Scale() const { return m_Outputs.empty() ? 1 : m_Outputs.front()->state.scale; }

    TopLevel* Find(NativeWindow window)
    {
        const auto it = m_Windows.find(window);
        return it == m_Windows.end() ? nullptr : it->second.get();
    }

    // Checks the libraries first, then connects to the compositor WAYLAND_DISPLAY names
    // (libwayland's default when unset) and builds the private registry. On failure it leaves what
    // it made for Disconnect, which Start calls.
    bool Connect()
    {
        const WaylandClient* c = Wayland();
        if (!c) {
            m_Failure = "the Wayland client library (libwayland-client.so.0) is missing";
            return false;
        }
        if (!Xkb()) {
            m_Failure = "the keyboard library (libxkbcommon.so.0) is missing";
            return false;
        }
        wl_display* display = c->connect(nullptr);
        if (!display) {
            const char* name = std::getenv("WAYLAND_DISPLAY");
            // errno is the one left by the failed connect.
            m_Failure = std::string("no Wayland compositor answers at WAYLAND_DISPLAY=") + (name ? name : "") + " (" +
                        std::strerror(errno) + ")";
            return false;
        }
        if (!m_Registry.Open(display)) {
            c->disconnect(display);
            m_Failure = "the Wayland connection gave no registry";
            return false;
        }
        static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
        Listen(m_Registry.registry, listener, this);
        // The globals; then the outputs' modes and scales and the seat's devices.
        c->roundtripQueue(m_Registry.display, m_Registry.queue);
        // Without these three no window can be made; Start fails with this reason.
        if (!m_Compositor || !m_Shm || !m_WmBase) {
            m_Failure = "the Wayland compositor offers no desktop windows (wl_compositor 3, wl_shm, xdg_wm_base)";
            return false;
        }
        // No seat means no input devices, but windows still work.
        if (m_SeatName) {
            auto* seat = static_cast<wl_seat*>(m_Registry.Bind(m_SeatName, c->seatInterface, m_SeatVersion));
            if (seat)
                m_Seat =
                    std::make_unique<WaylandSeat>(*this, seat, std::make_unique<WaylandCursor>(m_Compositor, m_Shm));
        }
        if (c->roundtripQueue(m_Registry.display, m_Registry.queue) < 0) {
            m_Failure = "the Wayland connection broke";
            return false;
        }
        // The wake descriptor: nonblocking, so Wake never stalls; Start fails if it cannot be
        // made.
        m_Wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        return m_Wake >= 0;
    }

    // Releases windows first, since their teardown still calls the seat, then the seat, the
    // outputs and the globals; the registry's queue goes before the display is disconnected, and
    // everything is reset so Start can connect anew. Returns at once when no connection was made.
    void Disconnect()
    {
        const WaylandClient* c = Wayland();
        if (!m_Registry.display)
            return;
        while (!m_Windows.empty())
            DestroyTopLevel(m_Windows.begin()->first);
        m_Seat.reset();
        for (auto& output : m_Outputs)
            c->destroyProxy(AsProxy(output->output));
        m_Outputs.clear();
        if (m_Decorations)
            SendDestroy(m_Decorations, xdg::kDecorationManagerDestroy);
        if (m_Activation)
            SendDestroy(m_Activation, xdg::kActivationDestroy);
        m_Activation = nullptr;
        if (m_WmBase)
            SendDestroy(m_WmBase, xdg::kWmBaseDestroy);
        if (m_Shm)
            c->destroyProxy(AsProxy(m_Shm));
        if (m_Compositor)
            c->destroyProxy(AsProxy(m_Compositor));
        m_Decorations = m_WmBase = nullptr;
        m_Shm = nullptr;
        m_Compositor = nullptr;
        m_SeatName = 0;
        wl_display* display = m_Registry.display;
        // Flushed so the destroy requests above reach the compositor before the connection closes.
        c->flush(display);
        m_Registry.Close();
        c->disconnect(display);
        if (m_Wake >= 0)
            close(m_Wake);
        m_Wake = -1;
        m_Started = false;
        m_Lost = false;
        m_Events.clear();
    }

    // The xdg_surface and xdg_toplevel of a window about to be shown the first time.
    bool MakeRole(TopLevel& w)
    {
        const WaylandClient& c = *Wayland();
        w.xdgSurface = c.marshalConstructor(m_WmBase, xdg::kWmBaseGetXdgSurface, &xdg::kSurface, nullptr, w.surface);
        w.toplevel = w.xdgSurface
                         ? c.marshalConstructor(w.xdgSurface, xdg::kSurfaceGetToplevel, &xdg::kToplevel, nullptr)
                         : nullptr;
        // A failure at either step drops what was made, so the caller only needs to destroy the
        // surface.
        if (!w.toplevel) {
            DropRole(w);
            return false;
        }
        static const xdg::SurfaceListener surfaceListener = {OnSurfaceConfigure};
        static const xdg::ToplevelListener toplevelListener = {OnToplevelConfigure, OnClose};
        Listen(w.xdgSurface, surfaceListener, &w);
        Listen(w.toplevel, toplevelListener, &w);
        c.marshal(w.toplevel, xdg::kToplevelSetTitle, w.title.c_str());
        static const std::string id = ApplicationId();
        c.marshal(w.toplevel, xdg::kToplevelSetAppId, id.c_str());
        // A null output lets the compositor choose where the full-screen window goes.
        if (w.fullscreen)
            c.marshal(w.toplevel, xdg::kToplevelSetFullscreen, m_Outputs.empty() ? nullptr : m_Outputs.front()->output);
        else
            FixSize(w);
        if (TopLevel* owner = Find(w.owner))
            SetParent(w, owner);
        // Without a decoration manager the compositor's own default applies.
        if (m_Decorations) {
            // A frame from the compositor for framed windows; none for the others.
            w.decoration = c.marshalConstructor(m_Decorations, xdg::kDecorationManagerGetToplevelDecoration,
                                                &xdg::kToplevelDecoration, nullptr, w.toplevel);
            if (w.decoration)
                c.marshal(w.decoration, xdg::kDecorationSetMode, w.framed ? xdg::kServerSide : xdg::kClientSide);
        }
        return true;
    }

    // Destroyed child before parent: decoration, toplevel, then xdg_surface; the pointers are
    // cleared so a second call does nothing.
    void DropRole(TopLevel& w)
    {
        if (w.decoration)
            SendDestroy(w.decoration, xdg::kDecorationDestroy);
        if (w.toplevel)
            SendDestroy(w.toplevel, xdg::kToplevelDestroy);
        if (w.xdgSurface)
            SendDestroy(w.xdgSurface, xdg::kSurfaceDestroy);
        w.decoration = w.toplevel = w.xdgSurface = nullptr;
    }

    // A window that is not full screen keeps its size: a tiling compositor floats it at that size
    // instead of stretching it over a tile.
    void FixSize(TopLevel& w)
    {
        // Minimum and maximum are both the window's point size, which fixes the size.
        const CSize points = PointSize(w.rect.Size(), Scale());
        const WaylandClient& c = *Wayland();
        c.marshal(w.toplevel, xdg::kToplevelSetMinSize, points.cx, points.cy);
        c.marshal(w.toplevel, xdg::kToplevelSetMaxSize, points.cx, points.cy);
    }

    // The compositor keeps `w` over `owner` and places it there.
    void SetParent(TopLevel& w, TopLevel* owner)
    {
        // Sent only when the owner is another window that has been shown; otherwise nothing is
        // sent.
        wl_proxy* parent = owner && owner != &w && owner->shown ? owner->toplevel : nullptr;
        if (parent)
            Wayland()->marshal(w.toplevel, xdg::kToplevelSetParent, parent);
    }

    // Windows configured since their show get their newest picture now; a window on screen with
    // the compositor's answer to its request for the focus takes the focus.
    void FinishShows()
    {
        // Runs at the end of every Collect, so a configure dispatched in that pass is acted on
        // before NextEvent takes an event.
        for (auto& [id, w] : m_Windows) {
            if (w->showOwed) {
                w->showOwed = false;
                w->buffers->Shown();
                Event e;
                e.kind = EventKind::Exposed;
                e.window = w->id;
                Push(e);
            }
            // Activation waits until the window's buffers hold a picture; the answer is used once
            // and cleared.
            if (!w->activation.empty() && w->buffers->HasPicture()) {
                Wayland()->marshal(m_Activation, xdg::kActivationActivate, w->activation.c_str(), w->surface);
                w->activation.clear();
            }
        }
    }

    // Asks the compositor to raise the window and give it the keyboard (xdg_activation_v1): a
    // token naming the user's last input as the cause, answered in OnTokenDone. Where the
    // compositor has no activation, a new window gets the focus as it decides.
    void AskFocus(TopLevel& w)
    {
        // One request at a time per window: a token still being answered is not replaced.
        if (!m_Activation || w.token)
            return;
        const WaylandClient& c = *Wayland();
        w.token = c.marshalConstructor(m_Activation, xdg::kActivationGetToken, &xdg::kActivationToken, nullptr);
        if (!w.token)
            return;
        static const xdg::ActivationTokenListener listener = {OnTokenDone};
        Listen(w.token, listener, &w);
        // Serial 0 means the seat has seen no input yet, and then no serial is sent.
        if (m_Seat && m_Seat->LastSerial() != 0)
            c.marshal(w.token, xdg::kTokenSetSerial, m_Seat->LastSerial(), m_Seat->Seat());
        static const std::string id = ApplicationId();
        c.marshal(w.token, xdg::kTokenSetAppId, id.c_str());
        // The window holding the keyboard is named as the requester, when there is one.
        if (TopLevel* focused = m_Seat ? Find(m_Seat->KeyboardWindow()) : nullptr)
            c.marshal(w.token, xdg::kTokenSetSurface, focused->surface);
        c.marshal(w.token, xdg::kTokenCommit);
        c.flush(m_Registry.display);
    }

    // The token object is destroyed as soon as its answer arrives; a null string is stored as
    // empty, which FinishShows treats as no answer.
    static void OnTokenDone(void* data, wl_proxy*, const char* token)
    {
        auto* w = static_cast<TopLevel*>(data);
        SendDestroy(w->token, xdg::kTokenDestroy);
        w->token = nullptr;
        w->activation = token ? token : "";
    }

    // What came meanwhile: the controllers' events, the compositor's, repeats of a held key.
    void Collect()
    {
        // Controller events come from SDL's own queue; those that translate to None are dropped.
        if (m_Controllers) {
            PollGameControllers();
            SDL_Event e;
            while (SDL_PollEvent(&e) != 0) {
                Event out;
                if (TranslateGameControllerEvent(e, &out) && out.kind != EventKind::None)
                    Push(out);
            }
        }
        // Dispatch only handles events already read into the private queue; the socket is read in
        // WaitForInput. After a loss nothing more is dispatched.
        if (!m_Lost && Wayland()->dispatchQueuePending(m_Registry.display, m_Registry.queue) < 0)
            Lost();
        // The seat may push repeats of a held key that are due by now.
        if (m_Seat)
            m_Seat->Repeat(WaylandSeat::Clock::now());
        FinishShows();
    }

    // Waits at most `waitMs` (-1: no limit) for the compositor, a wake or the time, and reads.
    void WaitForInput(int waitMs)
    {
        const WaylandClient& c = *Wayland();
        pollfd fds[2] = {{m_Wake, POLLIN, 0}, {-1, POLLIN, 0}};
        bool reading = false;
        if (!m_Lost) {
            // libwayland's read protocol: prepare fails while the queue still holds events, which
            // are dispatched first; once it succeeds, exactly one readEvents or cancelRead must
            // follow, as every path below ensures.
            while (c.prepareReadQueue(m_Registry.display, m_Registry.queue) != 0)
                if (c.dispatchQueuePending(m_Registry.display, m_Registry.queue) < 0) {
                    Lost();
                    break;
                }
            reading = !m_Lost;
            // EAGAIN means the socket is full; the rest is sent later and the read still goes
            // ahead.
            if (reading && c.flush(m_Registry.display) < 0 && errno != EAGAIN) {
                c.cancelRead(m_Registry.display);
                reading = false;
                Lost();
            }
        }
        if (!m_Events.empty())
            waitMs = 0; // something came while getting ready to read
        if (reading)
            fds[1].fd = c.getFd(m_Registry.display);
        // With no read prepared only the wake descriptor is polled; -1 waits without limit.
        const int ready = poll(fds, reading ? 2 : 1, waitMs);
        if (reading) {
            if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
                if (c.readEvents(m_Registry.display) < 0)
                    Lost();
            } else {
                // No input from the compositor: the prepared read is cancelled; an error or
                // hang-up on the socket counts as losing the compositor.
                c.cancelRead(m_Registry.display);
                if (ready > 0 && (fds[1].revents & (POLLERR | POLLHUP)) != 0)
                    Lost();
            }
            // Events just read are dispatched at once, so their pushes are queued before the loop
            // looks.
            if (!m_Lost && c.dispatchQueuePending(m_Registry.display, m_Registry.queue) < 0)
                Lost();
        }
        if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            // Reading an eventfd returns the counter and resets it to 0, so the descriptor stops
            // being ready.
            [[maybe_unused]] const ssize_t got = read(m_Wake, &count, sizeof count);
            m_Woken = true;
        }
    }

    // The compositor went away: the program is asked to end, once.
    void Lost()
    {
        // Only the first loss pushes Quit; m_Lost then stops every further read and dispatch until
        // Disconnect clears it.
        if (m_Lost)
            return;
        m_Lost = true;
        Event e;
        e.kind = EventKind::Quit;
        Push(e);
    }

    bool TakeEvent(Event* event)
    {
        // Injected events go before those of the window system.
        if (m_Injected.Take(event))
            return true;
        if (m_Events.empty())
            return false;
        *event = m_Events.front();
        m_Events.pop_front();
        return true;
    }

    static void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version)
    {
        static_cast<WaylandDisplay*>(data)->Global(name, interface, version);
    }
    static void OnGlobalRemove(void* data, wl_registry*, uint32_t name)
    {
        static_cast<WaylandDisplay*>(data)->GlobalRemoved(name);
    }
    static void OnPing(void*, wl_proxy* base, uint32_t serial) { Wayland()->marshal(base, xdg::kWmBasePong, serial); }
    static void OnSurfaceConfigure(void* data, wl_proxy*, uint32_t serial)
    {
        auto* w = static_cast<TopLevel*>(data);
        w->display->Configured(*w, serial);
    }
    static void OnToplevelConfigure(void*, wl_proxy*, int32_t, int32_t, wl_array*)
    {
        // The size proposed is not taken: the window system decides its windows' sizes, and a
        // full-screen window's is the output's already.
    }
    static void OnClose(void* data, wl_proxy*)
    {
        auto* w = static_cast<TopLevel*>(data);
        w->display->CloseAsked(*w);
    }
    // Only the transform is kept from the geometry.
    static void OnGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                           const char*, int32_t transform)
    {
        static_cast<Output*>(data)->state.transform = transform;
    }
    static void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
    {
        // Modes other than the current one are ignored.
        if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
            auto* output = static_cast<Output*>(data);
            output->state.width = width;
            output->state.height = height;
        }
    }
    // Changes already apply as each event comes; nothing waits for done.
    static void OnOutputDone(void*, wl_output*) {}
    static void OnScale(void* data, wl_output*, int32_t factor) { static_cast<Output*>(data)->state.scale = factor; }

    bool m_Started = false;
    bool m_Lost = false;
    // Set when the wake descriptor was read; NextEvent clears it and returns an empty event.
    bool m_Woken = false;
    // True while SDL's controllers run; shortens waits to their poll period.
    bool m_Controllers = false;
    std::string m_Failure;
    PrivateRegistry m_Registry;
    wl_compositor* m_Compositor = nullptr;
    wl_shm* m_Shm = nullptr;
    wl_proxy* m_WmBase = nullptr;
    wl_proxy* m_Decorations = nullptr;
    wl_proxy* m_Activation = nullptr;
    // 0 until a seat global is seen; only the first seat is used.
    uint32_t m_SeatName = 0;
    uint32_t m_SeatVersion = 0;
    std::unique_ptr<WaylandSeat> m_Seat;
    std::vector<std::unique_ptr<Output>> m_Outputs;
    std::map<NativeWindow, std::unique_ptr<TopLevel>> m_Windows;
    NativeWindow m_LastId = 0;
    // The eventfd written by Wake and polled in WaitForInput; -1 without a connection.
    int m_Wake = -1;
    // Events from the compositor, the seat and the controllers, oldest first.
    std::deque<Event> m_Events;
    InjectedEvents m_Injected;
};

} // namespace

// Nothing is connected until Start.
std::unique_ptr<Display> MakeWaylandDisplay() { return std::make_unique<WaylandDisplay>(); }

} // namespace toolkit::platform
