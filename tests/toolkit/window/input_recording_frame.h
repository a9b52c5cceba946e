// A frame window that writes down the key and mouse messages it gets, for the tests of the input
// the window system makes from game controllers and touches: "key 40", "key 40 repeat",
// "keyup 40", "down x,y", "up x,y", "move x,y", each with the tick count it came at.
#pragma once

#include <string>
#include <vector>

#include "toolkit/window/afxwin.h"

struct InputRecord {
    std::string what;
    DWORD tick;
};

class InputRecordingFrame : public CFrameWnd {
public:
    std::vector<InputRecord> records;

    // What came, without the times.
    std::vector<std::string> What() const
    {
        std::vector<std::string> out;
        for (const InputRecord& r : records)
            out.push_back(r.what);
        return out;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out = What();
        records.clear();
        return out;
    }

protected:
    void Record(const std::string& what) { records.push_back({what, GetTickCount()}); }
    void OnKeyDown(UINT key, UINT repeat, UINT flags)
    {
        Record("key " + std::to_string(key) + (flags & 0x4000 ? " repeat" : ""));
        CFrameWnd::OnKeyDown(key, repeat, flags);
    }
    LRESULT OnKeyUp(WPARAM key, LPARAM)
    {
        Record("keyup " + std::to_string(key));
        return 0;
    }
    static std::string At(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    void OnLButtonDown(UINT, CPoint p) { Record("down " + At(p)); }
    void OnLButtonUp(UINT, CPoint p) { Record("up " + At(p)); }
    void OnMouseMove(UINT, CPoint p) { Record("move " + At(p)); }

    DECLARE_MESSAGE_MAP()
};
