// The window tree: window classes, creating and destroying windows, their longs and titles, and
// finding a top-level window by its title.
#include "toolkit/system/diag.h"
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_internal.h"
#include "toolkit/window/window_state.h"

using namespace toolkit::window;

// Registering a name again replaces its procedure for later windows only; each window copies the
// procedure when it is created.
BOOL RegisterWindowClass(LPCSTR className, WNDPROC proc)
{
    if (!className || !proc)
        return FALSE;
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
    // A parent given without WS_CHILD is dropped: the window is top-level, and only the
    // CREATESTRUCT still carries the handle.
    const bool topLevel = parent == nullptr || (style & WS_CHILD) == 0;
    if (topLevel && !EnsureDisplay())
        return nullptr;
    // Defaults go by x and width alone: x of CW_USEDEFAULT gives (0, 0) whatever y holds, and
    // width of CW_USEDEFAULT gives 640 x 480 whatever height holds.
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
    // Negative sizes clamp to zero: width -5 at x 10 gives left and right both 10.
    w->rect = CRect(x, y, x + std::max(width, 0), y + std::max(height, 0));
    // WS_VISIBLE is held back so the window stays hidden until ShowWindow below, which runs only
    // after both creation messages succeed.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;

    if (topLevel) {
        const bool framed = (style & WS_CAPTION) == WS_CAPTION;
        w->native = TheDisplay().CreateTopLevel(w->title, OnDesktop(w->rect), framed);
        if (!w->native) {
            delete w;
            return nullptr;
        }
        w->back = std::make_unique<toolkit::gdi::Surface>(std::max(width, 1), std::max(height, 1));
        if (!w->title.empty())
            w->runningCopyLock = HoldRunningCopyLock(w->title);
    }
    {
        std::lock_guard lock(s.mutex);
        s.windows.insert(w);
    }
    if (w->parent)
        w->parent->children.push_back(w);
    AttachObjectBeingCreated(w);

    // Carries the position and size after the defaults but before clamping, the style with
    // WS_VISIBLE, and the parent as passed.
    CREATESTRUCT cs{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                    windowName, className, exStyle};
    // On failure the half-made window is destroyed, so its procedure still gets WM_DESTROY and
    // WM_NCDESTROY before the caller gets null.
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
    // The destroying flag stops reentry: destroying the same window again from a handler returns
    // FALSE.
    if (!IsLive(hwnd) || hwnd->destroying)
        return FALSE;
    State& s = S();
    hwnd->destroying = true;

    // Focus inside the subtree moves to nothing before any part of it goes away.
    if (s.focus && IsWithin(s.focus, hwnd))
        SendFocusChange(nullptr);
    if (hwnd->visible) {
        hwnd->visible = false;
        if (hwnd->parent)
            InvalidateRect(hwnd->parent, &hwnd->rect, TRUE);
        else if (hwnd->native)
            TheDisplay().HideTopLevel(hwnd->native);
    }
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // A copy, because each child's destruction erases it from this vector; children finish between
    // this window's WM_DESTROY and its WM_NCDESTROY.
    const std::vector<HWND> children = hwnd->children;
    for (HWND child : children)
        DestroyWindow(child);
    ForgetTimersOf(hwnd);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);

    if (hwnd->parent) {
        auto& siblings = hwnd->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    }
    {
        std::lock_guard lock(s.mutex);
        s.windows.erase(hwnd);
    }
    // Input still queued for the window is dropped, so no pump delivers it after the delete.
    s.input.erase(std::remove_if(s.input.begin(), s.input.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                  s.input.end());
    if (hwnd->native)
        TheDisplay().DestroyTopLevel(hwnd->native);
    delete hwnd;
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return IsLive(hwnd) ? TRUE : FALSE; }

HWND GetParent(HWND hwnd) { return IsLive(hwnd) ? hwnd->parent : nullptr; }

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    if (!IsLive(hwnd))
        return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(hwnd->style | (hwnd->visible ? WS_VISIBLE : 0));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(hwnd->exStyle);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(hwnd->proc);
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    if (!IsLive(hwnd))
        return 0;
    // Read first, so a returned style includes the visibility from before; an unknown index
    // changes nothing and returns 0.
    const LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    // A WS_VISIBLE bit in the value is dropped: setting the style never shows or hides.
    case GWL_STYLE: hwnd->style = static_cast<DWORD>(value) & ~WS_VISIBLE; break;
    case GWL_EXSTYLE: hwnd->exStyle = static_cast<DWORD>(value); break;
    case GWLP_WNDPROC: hwnd->proc = reinterpret_cast<WNDPROC>(value); break;
    default: return 0;
    }
    return old;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!IsLive(hwnd) || !buffer || size <= 0)
        return 0;
    // An 8-character title with size 5 copies 4 characters and returns 4, leaving room for the
    // terminator.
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
    // Only a top-level window has a native one; its lock follows the new title, and an empty title
    // holds none.
    if (hwnd->native) {
        TheDisplay().SetTitle(hwnd->native, hwnd->title);
        hwnd->runningCopyLock = hwnd->title.empty() ? nullptr : HoldRunningCopyLock(hwnd->title);
    }
    return TRUE;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        for (HWND w : s.windows) {
            // Only top-level windows not being destroyed count; class names match ignoring ASCII
            // case, titles exactly.
            if (w->parent || w->destroying)
                continue;
            if (className && !toolkit::EqualIgnoringAsciiCase(className, w->className))
                continue;
            if (windowName && w->title != windowName)
                continue;
            return w;
        }
    }
    // With no match here, a search by title alone falls back to the running-copy lock held under
    // that title.
    if (className == nullptr && windowName != nullptr && RunningCopyExists(windowName))
        return RunningCopyHandle();
    return nullptr;
}
