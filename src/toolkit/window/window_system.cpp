// The window system: window records, messages sent and posted, update regions, timers, focus, and
// the message loop over SDL's events.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <strings.h>

#include "toolkit/gdi/cdc.h"
#include "toolkit/system/diag.h"
#include "toolkit/window/cwnd.h"
#include "toolkit/window/input_translation.h"
#include "toolkit/window/window_internal.h"
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_record.h"
#include "toolkit/window/x11_errors.h"

namespace toolkit::window {

namespace {

using Clock = std::chrono::steady_clock;

// One entry per armed timer, keyed by the pair (hwnd, id); hwnd is null for a timer with no
// window. TakeMessage reports a due entry as WM_TIMER with proc in lParam, and taking it pushes
// `due` forward by `elapse`.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    Clock::time_point due;
    TIMERPROC proc;
};

// The single shared instance is reached through S(). The mutex covers only `windows` and `posted`.
// The timers, focus and input queue are used without it.
struct State {
    std::mutex mutex; // guards `windows` and `posted`: PostMessage may come from any thread
    std::set<HWND> windows;
    std::deque<MSG> posted;

    // strcasecmp makes "Button" and "BUTTON" one key. Registering either name again replaces the
    // procedure stored under the first spelling.
    std::map<std::string, WNDPROC, bool (*)(const std::string&, const std::string&)> classes{
        [](const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }};
    std::vector<Timer> timers;
    // Ids for window-less timers start at 1 and grow by one with each SetTimer(nullptr, ...) call,
    // so a successful call never returns 0.
    UINT_PTR nextThreadTimerId = 1;
    HWND focus = nullptr;
    std::deque<MSG> input; // translated input waiting to be taken
    // Set once by EnsureSdl. Until then TakeMessage, WaitForWork and PumpMessagesFor leave SDL
    // alone.
    bool sdlReady = false;
    // All ones means no event type is registered. SDL_RegisterEvents also returns this value when
    // it fails, so WakeLoop does nothing in that case too.
    Uint32 wakeEvent = static_cast<Uint32>(-1);
    int screenOverrideWidth = 0;
    int screenOverrideHeight = 0;
};

// Allocated on first call and never deleted, so later calls from static destructors still find it.
State& S()
{
    static State* state = new State; // lives to the end: windows may be destroyed during exit
    return *state;
}

// Safe to call repeatedly. After a failure `sdlReady` stays false, so the next top-level window or
// screen query tries to start the display again.
bool EnsureSdl()
{
    State& s = S();
    if (s.sdlReady)
        return true;
    // Hints must be set before SDL_InitSubSystem for it to read them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // "0" lets SDL install its signal handlers, so an interrupt arrives as SDL_QUIT.
    // HandleSdlEvent turns that into WM_CLOSE for each top-level window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        TRACE("Cannot start the display: %s\n", SDL_GetError());
        return false;
    }
    SurviveX11Errors();
    s.wakeEvent = SDL_RegisterEvents(1);
    s.sdlReady = true;
    return true;
}

// Pushes an empty event of the registered type so that a thread blocked in SDL_WaitEventTimeout
// returns and looks at the posted queue. HandleSdlEvent ignores the event itself.
void WakeLoop()
{
    State& s = S();
    if (!s.sdlReady || s.wakeEvent == static_cast<Uint32>(-1))
        return;
    SDL_Event e{};
    e.type = s.wakeEvent;
    SDL_PushEvent(&e);
}

// Liveness is membership in the set, not anything stored in the record, so a pointer to a deleted
// window answers false.
bool IsLive(HWND hwnd)
{
    if (!hwnd)
        return false;
    std::lock_guard lock(S().mutex);
    return S().windows.count(hwnd) != 0;
}

// Follows parent links without checking liveness, so callers pass a live window.
bool IsShown(HWND hwnd)
{
    for (HWND w = hwnd; w; w = w->parent)
        if (!w->visible)
            return false;
    return true;
}

// A window counts as within itself: IsWithin(w, w) is true.
bool IsWithin(HWND hwnd, HWND ancestor)
{
    for (HWND w = hwnd; w; w = w->parent)
        if (w == ancestor)
            return true;
    return false;
}

// Only top-level records get `sdl` (see CreateWindowEx), so this finds top-level windows only.
// Events for a window already destroyed find nothing and are dropped.
HWND TopLevelFromSdlId(Uint32 id)
{
    std::lock_guard lock(S().mutex);
    for (HWND w : S().windows)
        if (w->sdl && SDL_GetWindowID(w->sdl) == id)
            return w;
    return nullptr;
}

// The deepest visible window under a point of a top-level window's client area; the point is
// returned in that window's client coordinates.
HWND WindowUnder(HWND top, CPoint& point)
{
    HWND current = top;
    for (bool descended = true; descended;) {
        descended = false;
        // Children are tried last-created first, so where siblings overlap the later one takes the
        // point.
        for (auto it = current->children.rbegin(); it != current->children.rend(); ++it) {
            HWND child = *it;
            if (child->visible && child->rect.PtInRect(point)) {
                // Child rectangles are relative to the parent's client area. With a child at
                // (10,10)-(110,110), the point (50,60) becomes (40,50) before that child's own
                // children are tested.
                point -= child->rect.TopLeft();
                current = child;
                descended = true;
                break;
            }
        }
    }
    return current;
}

void SendFocusChange(HWND newFocus)
{
    State& s = S();
    HWND old = s.focus;
    if (old == newFocus)
        return;
    // Focus is stored before any message goes out, so handlers see the new value.
    s.focus = newFocus;
    if (old && IsLive(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newFocus), 0);
    // If the WM_KILLFOCUS handler moved focus again, `s.focus` no longer equals `newFocus` and
    // WM_SETFOCUS is not sent for the stale change.
    if (newFocus && IsLive(newFocus) && s.focus == newFocus)
        SendMessage(newFocus, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

// The platform activates a top-level window when it is shown or clicked: the palette query, then focus.
void Activate(HWND top)
{
    State& s = S();
    if (s.focus && IsWithin(s.focus, top))
        return;
    SendMessage(top, WM_QUERYNEWPALETTE, 0, 0);
    // The palette handler may have destroyed the window.
    if (IsLive(top))
        SendFocusChange(top);
}

// Clears focus only when it lies in this window's tree, so losing focus on one top-level window
// leaves another's focus alone.
void Deactivate(HWND top)
{
    State& s = S();
    if (s.focus && IsWithin(s.focus, top))
        SendFocusChange(nullptr);
}

// Turns one SDL event into messages: input is queued, focus and exposure are acted on at once.
void HandleSdlEvent(const SDL_Event& e)
{
    State& s = S();
    // The wake event carries nothing. Its only job was to end the wait.
    if (e.type == s.wakeEvent)
        return;
    switch (e.type) {
    // The top-level windows are copied under the lock and posted to after it is released, because
    // PostMessage takes the same non-recursive mutex.
    case SDL_QUIT: {
        // The session or a signal asks the program to end: close every top-level window.
        std::vector<HWND> tops;
        {
            std::lock_guard lock(s.mutex);
            for (HWND w : s.windows)
                if (!w->parent)
                    tops.push_back(w);
        }
        for (HWND w : tops)
            PostMessage(w, WM_CLOSE, 0, 0);
        return;
    }
    case SDL_WINDOWEVENT: {
        HWND top = TopLevelFromSdlId(e.window.windowID);
        if (!top)
            return;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Activate(top);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Deactivate(top);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
            // The whole back surface is marked, not just what was drawn since the last present,
            // because the display asks for the entire window.
            if (top->back)
                top->back->MarkChanged(top->back->Bounds());
            PresentWindow(top);
            break;
        // The close is posted rather than sent, so the window procedure handles it from the loop.
        // DefWindowProc answers WM_CLOSE by destroying the window.
        case SDL_WINDOWEVENT_CLOSE:
            PostMessage(top, WM_CLOSE, 0, 0);
            break;
        default:
            break;
        }
        return;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Motion and button events keep the window id in different members of the union.
        const Uint32 id = e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID;
        HWND top = TopLevelFromSdlId(id);
        if (!top)
            return;
        const bool motion = e.type == SDL_MOUSEMOTION;
        CPoint p = motion ? CPoint(e.motion.x, e.motion.y) : CPoint(e.button.x, e.button.y);
        HWND target = WindowUnder(top, p);
        UINT message = WM_MOUSEMOVE;
        if (!motion) {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Only the left and right buttons become messages. Any other button produces nothing
            // at all.
            if (e.button.button == SDL_BUTTON_LEFT)
                message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            else if (e.button.button == SDL_BUTTON_RIGHT)
                message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            else
                return;
            // A press activates its window before the click is queued, so the focus messages are
            // handled first.
            if (down)
                Activate(top);
        }
        // Button events carry no button mask, so the current mouse state is read instead.
        const Uint32 buttons = motion ? e.motion.state : SDL_GetMouseState(nullptr, nullptr);
        WPARAM keys = 0;
        if (buttons & SDL_BUTTON_LMASK)
            keys |= MK_LBUTTON;
        if (buttons & SDL_BUTTON_RMASK)
            keys |= MK_RBUTTON;
        const SDL_Keymod mod = SDL_GetModState();
        if (mod & KMOD_SHIFT)
            keys |= MK_SHIFT;
        if (mod & KMOD_CTRL)
            keys |= MK_CONTROL;
        // `p` is now in the target's client coordinates, and it fills both lParam (x in the low
        // word, y in the high) and `pt`.
        s.input.push_back(MSG{target, message, keys, MAKELPARAM(p.x, p.y), GetTickCount(), POINT{p.x, p.y}});
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Keys with no virtual-key mapping (0) are dropped.
        const UINT vk = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
        if (vk == 0)
            return;
        // Keys go to the focus window. If nothing live has focus, they go to the top-level window
        // the event names.
        HWND target = s.focus;
        if (!target || !IsLive(target))
            target = TopLevelFromSdlId(e.key.windowID);
        if (!target)
            return;
        const bool down = e.type == SDL_KEYDOWN;
        // The flags follow the platform's key lParam layout: repeat count 1 in the low bits, the
        // low byte of SDL's scancode at bit 16, bit 30 for previously down (auto-repeat and every
        // release), and bit 31 for a release. A release of scancode 0x04 gives 0xC0040001.
        LPARAM flags = 1 | (static_cast<LPARAM>(e.key.keysym.scancode & 0xFF) << 16);
        if (down && e.key.repeat)
            flags |= LPARAM{1} << 30;
        if (!down)
            flags |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
        s.input.push_back(MSG{target, down ? WM_KEYDOWN : WM_KEYUP, vk, flags, GetTickCount(), POINT{0, 0}});
        return;
    }
    default:
        return;
    }
}

// A window with something to paint: parents before their children, top-level windows in creation order.
HWND FindWindowToPaint(HWND w)
{
    // A hidden window hides its whole subtree from painting.
    if (!w->visible)
        return nullptr;
    if (!w->update.IsEmpty())
        return w;
    // Search is depth-first and parent before child, so a child is reached only once its parent's
    // update region is empty.
    for (HWND child : w->children)
        if (HWND found = FindWindowToPaint(child))
            return found;
    return nullptr;
}

HWND AnyWindowToPaint()
{
    // The search runs outside the lock. Top-level windows are tried in the set's order, which is
    // by pointer value.
    std::vector<HWND> tops;
    {
        std::lock_guard lock(S().mutex);
        for (HWND w : S().windows)
            if (!w->parent)
                tops.push_back(w);
    }
    for (HWND top : tops)
        if (HWND found = FindWindowToPaint(top))
            return found;
    return nullptr;
}

Timer* EarliestTimer()
{
    Timer* best = nullptr;
    // Uses strict `<`, so among equal due times the earliest entry in the vector wins. The pointer
    // returned becomes invalid after any SetTimer or KillTimer.
    for (Timer& t : S().timers)
        if (!best || t.due < best->due)
            best = &t;
    return best;
}

// Takes the next message without waiting, in the platform's order: posted, input, paint, timer.
bool TakeMessage(MSG* msg, bool remove)
{
    // The order is posted messages, then translated input, then paint, then a due timer. A later
    // kind is reached only when every earlier kind is empty.
    State& s = S();
    {
        std::unique_lock lock(s.mutex);
        while (!s.posted.empty()) {
            MSG m = s.posted.front();
            // Posted messages whose window has died are discarded. WM_QUIT and messages with a
            // null hwnd are kept.
            if (m.message != WM_QUIT && m.hwnd && s.windows.count(m.hwnd) == 0) {
                s.posted.pop_front(); // its window has gone
                continue;
            }
            *msg = m;
            // Without `remove`, the message stays at the front, so a peek followed by a get
            // returns the same message.
            if (remove)
                s.posted.pop_front();
            return true;
        }
    }
    if (s.sdlReady) {
        SDL_Event e;
        // Polling stops as soon as an event produces input. Remaining SDL events stay queued for
        // the next call.
        while (s.input.empty() && SDL_PollEvent(&e))
            HandleSdlEvent(e);
        // Handling an event may have posted messages (a close): they come first.
        std::lock_guard lock(s.mutex);
        // The function answers false here so that the next call takes the newly posted message
        // ahead of any input. GetMessage retries at once, because WaitForWork returns immediately
        // when posted messages are waiting.
        if (!s.posted.empty())
            return false;
    }
    while (!s.input.empty()) {
        MSG m = s.input.front();
        // Input aimed at a window destroyed after it was queued is skipped.
        if (!IsLive(m.hwnd)) {
            s.input.pop_front();
            continue;
        }
        *msg = m;
        if (remove)
            s.input.pop_front();
        return true;
    }
    // WM_PAINT is made up, not queued. It keeps coming for the same window until that window's
    // update region is emptied, for example by ValidateRect.
    if (HWND w = AnyWindowToPaint()) {
        *msg = MSG{w, WM_PAINT, 0, 0, GetTickCount(), POINT{0, 0}};
        return true;
    }
    // A timer is reported only once it is due. Its procedure travels in lParam so DispatchMessage
    // can call it directly.
    if (Timer* t = EarliestTimer(); t && t->due <= Clock::now()) {
        *msg = MSG{t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc), GetTickCount(), POINT{0, 0}};
        // The next due time counts from when the message is taken, not from the old due time. With
        // elapse 100, a timer due at 1000 but taken at 1250 is next due at 1350, so missed periods
        // are not fired in a burst.
        if (remove)
            t->due = Clock::now() + std::chrono::milliseconds(t->elapse);
        return true;
    }
    return false;
}

bool HasPosted()
{
    std::lock_guard lock(S().mutex);
    return !S().posted.empty();
}

// Sleeps until an SDL event or the next timer; posted messages wake it through an SDL event.
void WaitForWork()
{
    State& s = S();
    // Pending posted messages mean there is work already, so the function does not sleep.
    if (HasPosted())
        return;
    // -1 makes SDL_WaitEventTimeout wait with no limit when no timer exists.
    int timeout = -1;
    if (Timer* t = EarliestTimer()) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t->due - Clock::now()).count();
        // The wait is at most one minute. A timer due in 250 ms gives 250, and an overdue one
        // gives 0, which returns at once.
        timeout = static_cast<int>(std::clamp<long long>(ms, 0, 1000 * 60));
        if (timeout == 0)
            return;
    }
    // Without SDL, `timeout` is -1 when there are no timers, and no sleep happens.
    if (!s.sdlReady) {
        // Without a display there is no input: wait for the timer only.
        if (timeout > 0)
            SDL_Delay(static_cast<Uint32>(timeout));
        return;
    }
    SDL_Event e;
    // Only one event is handled here. The rest are drained by TakeMessage's poll.
    if (SDL_WaitEventTimeout(&e, timeout))
        HandleSdlEvent(e);
}

} // namespace

HWND TopLevelOf(HWND hwnd)
{
    // A null window gives null.
    while (hwnd && hwnd->parent)
        hwnd = hwnd->parent;
    return hwnd;
}

CPoint ClientOriginOnSurface(HWND hwnd)
{
    CPoint origin;
    // Offsets are summed for the window and each ancestor below the top-level window. The
    // top-level's client area is the surface origin, so its own position is not added. For a
    // top-level window → A at (10,20) → B at (5,5), B's origin is (15,25).
    for (HWND w = hwnd; w && w->parent; w = w->parent)
        origin += w->rect.TopLeft();
    return origin;
}

toolkit::gdi::Region VisibleRegion(HWND hwnd)
{
    // The window's rectangle on the surface is cut down by every ancestor's rectangle. Ancestors
    // and the top-level window each contribute their own size at their own origin.
    const CPoint origin = ClientOriginOnSurface(hwnd);
    CRect area(origin.x, origin.y, origin.x + hwnd->rect.Width(), origin.y + hwnd->rect.Height());
    for (HWND w = hwnd->parent; w; w = w->parent) {
        const CPoint o = ClientOriginOnSurface(w);
        area.IntersectRect(area, CRect(o.x, o.y, o.x + w->rect.Width(), o.y + w->rect.Height()));
    }
    toolkit::gdi::Region region(area);
    // Visible children are cut out. Overlapping siblings are not.
    for (HWND child : hwnd->children) {
        if (!child->visible)
            continue;
        // Child rectangles are parent-relative, so they are shifted by this window's origin.
        CRect r = child->rect;
        r.OffsetRect(origin);
        region.Subtract(r);
    }
    return region;
}

void SetScreenSizeOverride(int width, int height)
{
    // Only values above zero take effect. Zero or a negative value falls back to the display's own
    // size.
    S().screenOverrideWidth = width;
    S().screenOverrideHeight = height;
}

void PumpPendingMessages()
{
    MSG msg;
    while (TakeMessage(&msg, true)) {
        if (msg.message == WM_QUIT) {
            // The quit is pushed back onto the posted queue and the pump stops, so the outer
            // GetMessage sees it instead of this loop taking it again forever.
            PostQuitMessage(static_cast<int>(msg.wParam)); // leave it for the loop that owns it
            return;
        }
        DispatchMessage(&msg);
    }
}

void PumpMessagesFor(unsigned milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) {
        PumpPendingMessages();
        // The function returns whenever posted messages remain after pumping, including a WM_QUIT
        // put back by PumpPendingMessages.
        if (HasPosted()) // a WM_QUIT left for the owner
            return;
        State& s = S();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        // The wait is the shorter of the time left and the next timer. With 500 ms left and a
        // timer due in 120 ms, it waits 120 ms.
        int timeout = static_cast<int>(std::max<long long>(left, 0));
        if (Timer* t = EarliestTimer()) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t->due - Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(ms, 0, timeout));
        }
        if (s.sdlReady) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, timeout))
                HandleSdlEvent(e);
        } else {
            // With no display there are no events to wait on, so it simply sleeps.
            SDL_Delay(static_cast<Uint32>(timeout));
        }
    }
}

unsigned SdlWindowId(HWND hwnd)
{
    HWND top = TopLevelOf(hwnd);
    return top && top->sdl ? SDL_GetWindowID(top->sdl) : 0;
}

// Called after every dispatched message, so drawing reaches the screen without a separate step.
void PresentAll()
{
    std::vector<HWND> tops;
    {
        std::lock_guard lock(S().mutex);
        for (HWND w : S().windows)
            if (!w->parent)
                tops.push_back(w);
    }
    for (HWND w : tops)
        PresentWindow(w);
}

} // namespace toolkit::window

using namespace toolkit::window;

BOOL RegisterWindowClass(LPCSTR className, WNDPROC proc)
{
    if (!className || !proc)
        return FALSE;
    // Registering an existing name replaces its procedure. A null name or procedure is refused.
    S().classes[className] = proc;
    return TRUE;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    State& s = S();
    const std::string cls = className ? className : "";
    auto found = s.classes.find(cls);
    if (found == s.classes.end()) {
        TRACE("CreateWindowEx: unknown window class '%s'\n", cls.c_str());
        return nullptr;
    }
    if (parent && !IsLive(parent))
        return nullptr;
    // A parent without WS_CHILD makes a top-level window. The parent must still be live, but it is
    // not recorded.
    const bool topLevel = parent == nullptr || (style & WS_CHILD) == 0;
    if (topLevel && !EnsureSdl())
        return nullptr;
    // Only x is tested for the default position, and y is reset along with it. Width likewise
    // decides the default 640x480 size.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }

    auto* w = new HWND__;
    w->className = cls;
    w->title = windowName ? windowName : "";
    w->proc = found->second;
    w->parent = topLevel ? nullptr : parent;
    // Negative sizes become empty rectangles.
    w->rect = CRect(x, y, x + std::max(width, 0), y + std::max(height, 0));
    // Visibility is kept in `visible`, not in the style. GetWindowLongPtr adds WS_VISIBLE back,
    // and the window is shown only after WM_CREATE succeeds.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;

    if (topLevel) {
        Uint32 flags = SDL_WINDOW_HIDDEN;
        // A window is bordered only when its style has all of WS_CAPTION's bits.
        if ((style & WS_CAPTION) != WS_CAPTION)
            flags |= SDL_WINDOW_BORDERLESS;
        // SDL and the back surface get at least 1x1, even though `rect` may stay empty.
        w->sdl = SDL_CreateWindow(w->title.c_str(), x, y, std::max(width, 1), std::max(height, 1), flags);
        if (!w->sdl) {
            TRACE("Cannot create a window: %s\n", SDL_GetError());
            delete w;
            return nullptr;
        }
        w->back = std::make_unique<toolkit::gdi::Surface>(std::max(width, 1), std::max(height, 1));
        if (!w->title.empty())
            w->titleLock = HoldTitle(w->title);
    }
    {
        std::lock_guard lock(s.mutex);
        // The window joins the live set before any message, because SendMessage ignores windows
        // that are not live.
        s.windows.insert(w);
    }
    if (w->parent)
        w->parent->children.push_back(w);
    AttachObjectBeingCreated(w);

    // Fields follow the platform's CREATESTRUCT order: parameter, instance, menu, parent, cy, cx,
    // y, x, style, name, class, exStyle. They hold the sizes after defaulting and the parent as
    // passed, even when it was not recorded.
    CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                    className, exStyle};
    // A FALSE from WM_NCCREATE or -1 from WM_CREATE destroys the window, and it then still
    // receives WM_DESTROY and WM_NCDESTROY.
    if (!SendMessage(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessage(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(w);
        return nullptr;
    }
    if (style & WS_VISIBLE)
        ShowWindow(w, SW_SHOW);
    return w;
}

BOOL DestroyWindow(HWND hwnd)
{
    // `destroying` stops re-entry, for example a WM_DESTROY handler that calls DestroyWindow on
    // the same window again.
    if (!IsLive(hwnd) || hwnd->destroying)
        return FALSE;
    State& s = S();
    hwnd->destroying = true;

    // Focus is cleared first, while the window that loses it is still live to receive
    // WM_KILLFOCUS.
    if (s.focus && IsWithin(s.focus, hwnd))
        SendFocusChange(nullptr);
    if (hwnd->visible) {
        hwnd->visible = false;
        if (hwnd->parent)
            InvalidateRect(hwnd->parent, &hwnd->rect, TRUE);
        else if (hwnd->sdl)
            SDL_HideWindow(hwnd->sdl);
    }
    // The window gets WM_DESTROY before its children are destroyed, and WM_NCDESTROY after them.
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // The list is copied because each child's destruction erases that child from this vector.
    const std::vector<HWND> children = hwnd->children;
    for (HWND child : children)
        DestroyWindow(child);
    // Only this window's timers are removed here. Each child's recursive call removes its own.
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                   s.timers.end());
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);

    // The window is unlinked and dropped from the live set only after its last message, so
    // SendMessage still reaches it until then.
    if (hwnd->parent) {
        auto& siblings = hwnd->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    }
    {
        std::lock_guard lock(s.mutex);
        s.windows.erase(hwnd);
    }
    // Queued input is purged. Posted messages for the window are skipped later by TakeMessage.
    s.input.erase(std::remove_if(s.input.begin(), s.input.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                  s.input.end());
    if (hwnd->sdl)
        SDL_DestroyWindow(hwnd->sdl);
    delete hwnd;
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return IsLive(hwnd) ? TRUE : FALSE; }

HWND GetParent(HWND hwnd) { return IsLive(hwnd) ? hwnd->parent : nullptr; }

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE returns TRUE so creation goes on. WM_CLOSE destroys the window. WM_PAINT passes
    // through BeginPaint and EndPaint. Everything else returns 0.
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null procedure falls back to the default handling.
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A dead window gets no call and yields 0.
    if (!IsLive(hwnd))
        return 0;
    return CallWindowProc(hwnd->proc, hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    State& s = S();
    {
        // The liveness check and the push share one lock, so the push cannot race DestroyWindow's
        // erase. A null hwnd is allowed and makes a thread message.
        std::lock_guard lock(s.mutex);
        if (hwnd && s.windows.count(hwnd) == 0)
            return FALSE;
        s.posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
    }
    // The wake happens after the lock is released.
    WakeLoop();
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    {
        std::lock_guard lock(S().mutex);
        // Queued without a window. Its wParam holds the exit code, and GetMessage returns FALSE on
        // it.
        S().posted.push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, GetTickCount(), POINT{0, 0}});
    }
    WakeLoop();
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    if (!IsLive(hwnd))
        return 0;
    switch (index) {
    case GWL_STYLE:
        // WS_VISIBLE comes from the `visible` flag, not from the stored style. Other indexes read
        // 0.
        return static_cast<LONG_PTR>(hwnd->style | (hwnd->visible ? WS_VISIBLE : 0));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(hwnd->exStyle);
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(hwnd->proc);
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    if (!IsLive(hwnd))
        return 0;
    // The old value is read before the change, so GWL_STYLE returns it with WS_VISIBLE included.
    const LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        // WS_VISIBLE is stripped, so setting the style never shows or hides a window.
        hwnd->style = static_cast<DWORD>(value) & ~WS_VISIBLE;
        break;
    case GWL_EXSTYLE:
        hwnd->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_WNDPROC:
        hwnd->proc = reinterpret_cast<WNDPROC>(value);
        break;
    default:
        return 0;
    }
    return old;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!IsLive(hwnd) || !buffer || size <= 0)
        return 0;
    // The text is truncated to size-1 characters and always NUL-terminated. Title "Hello" with
    // size 4 copies "Hel" and returns 3.
    const int n = std::min(static_cast<int>(hwnd->title.size()), size - 1);
    hwnd->title.copy(buffer, static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    if (!IsLive(hwnd))
        return FALSE;
    hwnd->title = text ? text : "";
    // Child windows keep the text, but only top-level windows pass it to SDL.
    if (hwnd->sdl) {
        SDL_SetWindowTitle(hwnd->sdl, hwnd->title.c_str());
        hwnd->titleLock = hwnd->title.empty() ? nullptr : HoldTitle(hwnd->title);
    }
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    if (!IsLive(hwnd))
        return FALSE;
    const BOOL wasVisible = hwnd->visible ? TRUE : FALSE;
    // Every command other than SW_HIDE shows the window. The return value is the visibility before
    // the call.
    const bool show = command != SW_HIDE;
    if (show == hwnd->visible)
        return wasVisible;
    hwnd->visible = show;
    // A child repaints itself when shown. When hidden, the area it covered in the parent is
    // invalidated.
    if (hwnd->parent) {
        if (show)
            InvalidateRect(hwnd, nullptr, TRUE);
        else
            InvalidateRect(hwnd->parent, &hwnd->rect, TRUE);
        return wasVisible;
    }
    // Showing a top-level window raises it, asks for input focus, marks the whole back surface,
    // activates the window and presents it.
    if (show) {
        SDL_ShowWindow(hwnd->sdl);
        SDL_RaiseWindow(hwnd->sdl);
        SDL_SetWindowInputFocus(hwnd->sdl); // fails quietly where the display manages focus itself
        hwnd->back->MarkChanged(hwnd->back->Bounds());
        Activate(hwnd);
        PresentWindow(hwnd);
    } else {
        SDL_HideWindow(hwnd->sdl);
        Deactivate(hwnd);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) { return IsLive(hwnd) && IsShown(hwnd) ? TRUE : FALSE; }

BOOL UpdateWindow(HWND hwnd)
{
    if (!IsLive(hwnd))
        return FALSE;
    // Only this window is painted synchronously. Its children wait for the loop.
    if (IsShown(hwnd) && !hwnd->update.IsEmpty())
        SendMessage(hwnd, WM_PAINT, 0, 0);
    PresentWindow(TopLevelOf(hwnd));
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!IsLive(hwnd))
        return FALSE;
    // `insertAfter` and the z-order flags are not used, so the window's place among its siblings
    // never changes.
    CRect r = hwnd->rect;
    if (!(flags & SWP_NOMOVE))
        r = CRect(x, y, x + r.Width(), y + r.Height());
    if (!(flags & SWP_NOSIZE))
        r.right = r.left + std::max(cx, 0), r.bottom = r.top + std::max(cy, 0);
    if (r == hwnd->rect)
        return TRUE;
    const CRect old = hwnd->rect;
    hwnd->rect = r;
    // For top-level windows, x and y go to SDL as the screen position, and the back surface
    // follows the new size.
    if (hwnd->sdl) {
        SDL_SetWindowPosition(hwnd->sdl, r.left, r.top);
        SDL_SetWindowSize(hwnd->sdl, std::max(r.Width(), 1), std::max(r.Height(), 1));
        hwnd->back->Resize(std::max(r.Width(), 1), std::max(r.Height(), 1));
    }
    // The old area in the parent and the whole new client area are invalidated. Moving a child
    // from (0,0)-(50,50) to (100,0) repaints both places.
    if (!(flags & SWP_NOREDRAW) && hwnd->visible) {
        if (hwnd->parent)
            InvalidateRect(hwnd->parent, &old, TRUE);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    // There is no non-client area, so the client rectangle is the whole window at (0,0).
    if (!IsLive(hwnd) || !rect)
        return FALSE;
    *rect = CRect(0, 0, hwnd->rect.Width(), hwnd->rect.Height());
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    if (!IsLive(hwnd) || !rect)
        return FALSE;
    HWND top = TopLevelOf(hwnd);
    CRect r(0, 0, hwnd->rect.Width(), hwnd->rect.Height());
    // A child's offset on its surface plus the top-level window's position. With the top-level
    // window at (100,50) and a child at (10,20), the rectangle starts at (110,70).
    r.OffsetRect(ClientOriginOnSurface(hwnd) + top->rect.TopLeft());
    *rect = r;
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    if (!IsLive(hwnd))
        return FALSE;
    // The area is clipped to the client rectangle. TRUE comes back even when nothing was left to
    // add.
    const CRect client(0, 0, hwnd->rect.Width(), hwnd->rect.Height());
    CRect r = rect ? CRect(*rect) : client;
    // The erase request stays set until the update region becomes empty.
    if (r.IntersectRect(r, client)) {
        hwnd->update.Add(r);
        if (erase)
            hwnd->erasePending = true;
    }
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    if (!IsLive(hwnd))
        return FALSE;
    if (rect)
        hwnd->update.Subtract(*rect);
    else
        hwnd->update.Clear();
    // The pending erase is dropped only once nothing is left to paint.
    if (hwnd->update.IsEmpty())
        hwnd->erasePending = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    if (!IsLive(hwnd))
        return FALSE;
    // The `erase` argument is not used. The answer is the bounding box of the update region.
    const CRect bounds = hwnd->update.Bounds();
    if (rect)
        *rect = bounds;
    return bounds.IsRectEmpty() ? FALSE : TRUE;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    State& s = S();
    if (hwnd && !IsLive(hwnd))
        return 0;
    // A window-less timer ignores the caller's id and gets a fresh one. Only the returned id can
    // later kill it.
    if (!hwnd)
        id = s.nextThreadTimerId++;
    // Shorter periods are raised to 10 ms.
    elapse = std::max(elapse, 10u); // the platform's shortest period
    const auto due = Clock::now() + std::chrono::milliseconds(elapse);
    // The same (hwnd, id) pair re-arms the existing timer with a new period, procedure and due
    // time. Window timers return 1 instead of their id.
    for (Timer& t : s.timers)
        if (t.hwnd == hwnd && t.id == id) {
            t = Timer{hwnd, id, elapse, due, proc};
            return hwnd ? 1 : id;
        }
    s.timers.push_back(Timer{hwnd, id, elapse, due, proc});
    return hwnd ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& timers = S().timers;
    // Only the first entry matching window and id is erased.
    const auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end())
        return FALSE;
    timers.erase(it);
    return TRUE;
}

HWND SetFocus(HWND hwnd)
{
    HWND old = S().focus;
    // A dead window leaves focus unchanged and returns null. A null window clears focus.
    if (hwnd && !IsLive(hwnd))
        return nullptr;
    SendFocusChange(hwnd);
    return old;
}

HWND GetFocus() { return S().focus; }

// The active window is the focus window's top-level window, or null when nothing has focus.
HWND GetActiveWindow() { return TopLevelOf(S().focus); }

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        for (HWND w : s.windows) {
            // Only top-level windows not being destroyed count. A null class or name matches any
            // value, class names ignore ASCII case, and titles must match exactly.
            if (w->parent || w->destroying)
                continue;
            if (className && ::strcasecmp(className, w->className.c_str()) != 0)
                continue;
            if (windowName && w->title != windowName)
                continue;
            return w;
        }
    }
    // Only a title-only search that found none of the program's own windows asks
    // ForeignTitledWindowExists.
    if (className == nullptr && windowName != nullptr && ForeignTitledWindowExists(windowName))
        return ForeignWindowHandle();
    return nullptr;
}

int GetSystemMetrics(int index)
{
    State& s = S();
    if (index == SM_CXSCREEN && s.screenOverrideWidth > 0)
        return s.screenOverrideWidth;
    if (index == SM_CYSCREEN && s.screenOverrideHeight > 0)
        return s.screenOverrideHeight;
    // Only the two screen sizes are answered. Asking for them may start the display.
    if (index != SM_CXSCREEN && index != SM_CYSCREEN)
        return 0;
    if (!EnsureSdl())
        return 0;
    SDL_DisplayMode mode;
    // The size is the desktop mode of SDL display 0.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    return index == SM_CXSCREEN ? mode.w : mode.h;
}

DWORD GetTickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Monotonic milliseconds truncated to 32 bits, so the value wraps after about 49.7 days.
    const unsigned long long ms = static_cast<unsigned long long>(ts.tv_sec) * 1000ULL +
                                  static_cast<unsigned long long>(ts.tv_nsec) / 1000000ULL;
    return static_cast<DWORD>(ms);
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    // The window and filter arguments are ignored. The loop alternates taking and waiting and
    // returns FALSE only for WM_QUIT.
    for (;;) {
        if (TakeMessage(msg, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        WaitForWork();
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    // Filters are ignored. Without PM_REMOVE a timer is not rescheduled, and a posted or input
    // message stays queued.
    return TakeMessage(msg, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    LRESULT result = 0;
    // A timer with a procedure calls that procedure directly, with the tick count as the last
    // argument, and not the window procedure. Other messages without a window go nowhere.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    } else if (msg->hwnd) {
        result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    }
    // Each dispatch ends by presenting every top-level window.
    PresentAll();
    return result;
}
