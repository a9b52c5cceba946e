/*
 * Links window handles to CWnd objects and routes each window's messages through them. Every
 * attached window runs AfxWndProc, which finds the object on the handle and keeps a stack of the
 * messages being handled, so Default can pass the innermost one on. It then calls WindowProc,
 * which tries the message maps from the most derived class down and falls back to the saved super
 * procedure or the system default. CreateEx records the object being created around
 * ::CreateWindowEx, so AttachObjectBeingCreated can bind it to the new handle. The last message,
 * WM_NCDESTROY, unbinds the object and, for the main window, ends the message loop.
 */
#include "toolkit/window/cwnd.h"

#include <vector>

#include "toolkit/window/win_app.h"
#include "toolkit/window/window_internal.h"
#include "toolkit/window/window_record.h"

// The class CreateEx uses when it is given none; it is registered with AfxWndProc as its
// procedure.
const char* const AfxWndClassName = "AfxWnd";

namespace {

struct CurrentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages being handled, innermost last: Default() hands the innermost on.
std::vector<CurrentMessage>& MessageStack()
{
    static std::vector<CurrentMessage> stack;
    return stack;
}

// Set only while CreateEx is inside ::CreateWindowEx, and cleared afterwards whether creation
// worked or not.
CWnd* g_ObjectBeingCreated = nullptr;

void EnsureDefaultClass()
{
    // Registers once, when the first CWnd is constructed; a failed registration is not reported.
    static const bool registered = RegisterWindowClass(AfxWndClassName, &AfxWndProc) != FALSE;
    (void)registered;
}

} // namespace

namespace toolkit::window {

void SetObjectBeingCreated(CWnd* object) { g_ObjectBeingCreated = object; }

void AttachObjectBeingCreated(HWND hwnd)
{
    if (!g_ObjectBeingCreated)
        return;
    // The pending pointer is cleared before attaching, so only the first handle that reaches here
    // takes the object.
    CWnd* object = g_ObjectBeingCreated;
    g_ObjectBeingCreated = nullptr;
    object->Attach(hwnd);
    if (hwnd->proc != &AfxWndProc) {
        // A window of another class gets the object's routing in front of its own procedure.
        WNDPROC* super = object->GetSuperWndProcAddr();
        *super = hwnd->proc;
        hwnd->proc = &AfxWndProc;
    }
}

} // namespace toolkit::window

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handles with no object, such as a window that is already detached, get the default
    // procedure.
    CWnd* object = hwnd ? hwnd->object : nullptr;
    if (!object)
        return DefWindowProc(hwnd, message, wParam, lParam);
    auto& stack = MessageStack();
    // Pushed only for the length of WindowProc, so Default() called by a handler finds this
    // message; sends nested inside it push their own entries above it.
    stack.push_back({hwnd, message, wParam, lParam});
    const LRESULT result = object->WindowProc(message, wParam, lParam);
    stack.pop_back();
    // The handler may have detached the object or destroyed the handle already, so the cleanup
    // runs only while this object is still bound to a live handle.
    if (message == WM_NCDESTROY && IsWindow(hwnd) && hwnd->object == object) {
        // The window's last message: the object lets go of it; the main window ends the loop.
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == object) {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        // Detach and clearing the super procedure come before PostNcDestroy, and nothing of the
        // object is touched after it, so an override may end the object's life.
        object->Detach();
        object->m_pfnSuper = nullptr;
        object->PostNcDestroy();
    }
    return result;
}

CWnd::CWnd() { EnsureDefaultClass(); }

CWnd::~CWnd()
{
    // If the handle still exists after DestroyWindow and still points here, it is unbound, so no
    // handle is left pointing at a destroyed object.
    if (m_hWnd && IsWindow(m_hWnd)) {
        HWND hwnd = m_hWnd;
        ::DestroyWindow(hwnd);
        if (IsWindow(hwnd) && hwnd->object == this)
            Detach();
    }
}

CWnd* CWnd::FromHandle(HWND hwnd) { return IsWindow(hwnd) ? hwnd->object : nullptr; }

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    // The only entry has a null handler, which ends the table; the null base ends the map walk in
    // OnWndMsg.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param)
{
    // Always adds WS_CHILD and turns the rectangle into a size: {10, 20, 110, 70} gives x 10, y
    // 20, width 100, height 50.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, nullptr, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, LPVOID param)
{
    // CREATESTRUCT lists its fields in the reverse order of the CreateWindowEx arguments.
    CREATESTRUCT cs{param,
                    AfxGetInstanceHandle(),
                    menu,
                    parent,
                    height,
                    width,
                    y,
                    x,
                    static_cast<LONG>(style),
                    windowName,
                    className ? className : AfxWndClassName,
                    exStyle};
    // PreCreateWindow may edit cs; FALSE stops here, before any handle or pending object exists.
    if (!PreCreateWindow(cs))
        return FALSE;
    toolkit::window::SetObjectBeingCreated(this);
    HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    toolkit::window::SetObjectBeingCreated(nullptr);
    return hwnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }

BOOL CWnd::Attach(HWND hwnd)
{
    // Fails for a dead handle or when this object already holds one; a handle is never replaced.
    if (!IsWindow(hwnd) || m_hWnd)
        return FALSE;
    m_hWnd = hwnd;
    hwnd->object = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    // The handle's back pointer is cleared only if it still points to this object, but the old
    // handle is returned in every case.
    if (hwnd && IsWindow(hwnd) && hwnd->object == this)
        hwnd->object = nullptr;
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd))
        return FALSE;
    const auto old =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    WNDPROC* super = GetSuperWndProcAddr();
    // An existing super procedure is kept, so subclassing a window that already runs AfxWndProc
    // does not make it call itself.
    if (*super == nullptr || *super == &AfxWndProc)
        *super = old;
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return nullptr;
    WNDPROC* super = GetSuperWndProcAddr();
    ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
    return Detach();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    if (!m_hWnd)
        return FALSE;
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
    // For example, style 0x3 with remove 0x1 and add 0x4 becomes 0x6; an unchanged style returns
    // FALSE, and its flags are not applied.
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, changed);
    // Position, size and z-order stay as they are; only the caller's extra flags act.
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    if (!m_hWnd)
        return FALSE;
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE));
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, changed);
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }
void CWnd::SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }

void CWnd::GetWindowText(CString& text) const
{
    char buffer[1024];
    ::GetWindowText(m_hWnd, buffer, sizeof buffer);
    text = buffer;
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // WM_COMMAND goes only to OnCommand and never through the maps; a handled command returns 1.
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    // Walks from this class's map to its bases; the first entry that matches wins, so a derived
    // class overrides its base.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->handler; ++entry) {
            if (entry->message == message) {
                *result = entry->handler(this, wParam, lParam);
                return TRUE;
            }
        }
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window's own procedure comes before the system default.
    WNDPROC super = *GetSuperWndProcAddr();
    if (super)
        return ::CallWindowProc(super, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

WNDPROC* CWnd::GetSuperWndProcAddr() { return &m_pfnSuper; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) { return FALSE; }

void CWnd::PostNcDestroy() {}

LRESULT CWnd::Default()
{
    const auto& stack = MessageStack();
    if (stack.empty())
        return 0;
    // Copied, because a nested message during DefWindowProc may grow the vector and invalidate a
    // reference into it.
    const CurrentMessage m = stack.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// These forward whichever message is innermost on the stack, so they do the default only when
// called while that same message is being handled; with an empty stack they return 0.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
