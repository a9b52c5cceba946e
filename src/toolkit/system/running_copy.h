// Finding a running copy of a program by the title of its top-level window (FindWindow).
#pragma once

#include <string>

namespace toolkit::system {

// True when another top-level window titled exactly `title` exists, or another process holds the
// RunningCopyLock for that title.
//
// Windows are looked for on the X display named by $DISPLAY: the root's children, their children
// (a reparenting window manager puts each client into a frame) and the window manager's client
// list; a window counts when its _NET_WM_NAME (UTF-8) or its WM_NAME equals `title`. Windows are
// counted whatever process made them, this one's included. No display, or a display that goes
// away while it is searched, just means no window was found there.
//
// The lock counts only when held by another process: the TitleLocks of this process never make it
// see a foreign window (its own windows are the window system's to check). This is what lets a
// copy be found where windows can't be listed (no X display, or another display server).
bool RunningCopyExists(const char* title);

// Held by a process while its top-level window with this title exists: an exclusive flock on a
// file named from the title, in $XDG_RUNTIME_DIR (or, without it, in a folder of this user's own
// under /tmp). Several locks of one process for one title share the one file lock. A process that
// can't take the lock (another one holds it, or no lock folder can be used) goes on without it:
// IsHeld() tells. The file is left in place when the lock is released; the lock, not the file,
// marks a running copy. The lock's descriptor is never inherited by programs this one starts.
class RunningCopyLock {
public:
    explicit RunningCopyLock(const char* title);
    ~RunningCopyLock();
    RunningCopyLock(const RunningCopyLock&) = delete;
    RunningCopyLock& operator=(const RunningCopyLock&) = delete;

    bool IsHeld() const { return m_Held; }

private:
    std::string m_Title;
    bool m_Held = false;
};

// The lock file used for a title; empty when there is no usable lock folder.
std::string RunningCopyLockPath(const char* title);

} // namespace toolkit::system
