// Static message tables: each window class lists (message, handler) pairs; a message goes to the
// first entry for it in the most derived class's table, then the base classes' tables.
#pragma once

#include "toolkit/base/geometry.h"
#include "toolkit/window/messages.h"

class CWnd;
class CDC;

// One row of a table: `handler` gets the target window and the message's two words and returns the
// result, and a row of message 0 with a null handler, written by END_MESSAGE_MAP, ends the table.
struct AFX_MSGMAP_ENTRY {
    UINT message;
    LRESULT (*handler)(CWnd* target, WPARAM wParam, LPARAM lParam);
};

// A class's table and the way to its base's: calling pfnGetBaseMap gives the base class's map, so
// a lookup walks from the most derived class upward.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Goes inside the class body and leaves whatever follows it private; the override needs a virtual
// GetMessageMap() const in a base class.
#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override; \
\
private:

// Opens both function definitions and the entries array, which END_MESSAGE_MAP closes; ThisClass
// and TheBaseClass are for the entries and the closing macro, and baseClass must offer a
// GetThisMessageMap reachable from here.
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        using ThisClass = theClass; \
        using TheBaseClass = baseClass; \
        static const AFX_MSGMAP_ENTRY entries[] = {

// Adds the closing row, ends the array and returns a map built on the first call that points at
// the base class's table.
#define END_MESSAGE_MAP() \
    { \
        0, nullptr \
    } \
    } \
    ; \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map; \
    }

// A lambda without captures converts to the handler pointer; `self` takes the target to be a
// ThisClass, `call` must return on every path, and the trailing comma lets entries follow one
// another.
#define AFX_MSG_HANDLER(msg, call) \
    {msg, [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(w); \
         (void)wParam; \
         (void)lParam; \
         call; \
     }},

#define ON_WM_CREATE() AFX_MSG_HANDLER(WM_CREATE, return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)))
#define ON_WM_DESTROY() AFX_MSG_HANDLER(WM_DESTROY, self->OnDestroy(); return 0)
#define ON_WM_CLOSE() AFX_MSG_HANDLER(WM_CLOSE, self->OnClose(); return 0)
#define ON_WM_ERASEBKGND() AFX_MSG_HANDLER(WM_ERASEBKGND, return self->OnEraseBkgnd(reinterpret_cast<CDC*>(wParam)))
#define ON_WM_PAINT() AFX_MSG_HANDLER(WM_PAINT, self->OnPaint(); return 0)
#define ON_WM_TIMER() AFX_MSG_HANDLER(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam)); return 0)
// The key code comes from wParam; lParam's low and high 16 bits become the second and third
// arguments.
#define ON_WM_KEYDOWN() \
    AFX_MSG_HANDLER(WM_KEYDOWN, \
                    self->OnKeyDown(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)), \
                                    HIWORD(static_cast<std::uintptr_t>(lParam))); \
                    return 0)
#define ON_WM_LBUTTONDOWN() \
    AFX_MSG_HANDLER(WM_LBUTTONDOWN, self->OnLButtonDown(static_cast<UINT>(wParam), CPoint(lParam)); return 0)
#define ON_WM_LBUTTONUP() \
    AFX_MSG_HANDLER(WM_LBUTTONUP, self->OnLButtonUp(static_cast<UINT>(wParam), CPoint(lParam)); return 0)
#define ON_WM_MOUSEMOVE() \
    AFX_MSG_HANDLER(WM_MOUSEMOVE, self->OnMouseMove(static_cast<UINT>(wParam), CPoint(lParam)); return 0)
#define ON_WM_SETFOCUS() \
    AFX_MSG_HANDLER(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0)
#define ON_WM_KILLFOCUS() \
    AFX_MSG_HANDLER(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0)
#define ON_WM_QUERYNEWPALETTE() AFX_MSG_HANDLER(WM_QUERYNEWPALETTE, return self->OnQueryNewPalette())
#define ON_WM_PALETTECHANGED() \
    AFX_MSG_HANDLER(WM_PALETTECHANGED, self->OnPaletteChanged(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); \
                    return 0)
// A handler of the form LRESULT OnSomething(WPARAM, LPARAM).
#define ON_MESSAGE(msg, memberFunction) AFX_MSG_HANDLER(msg, return self->memberFunction(wParam, lParam))
