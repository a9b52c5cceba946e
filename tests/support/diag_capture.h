// Captures what goes to the debug output and to message boxes, in order, for as long as it lives.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "toolkit/system/diag.h"

namespace fixtures {

// One captured output: Trace for a debug-output line and Box for message-box text; == lets a test
// compare the whole list with the list it expects.
struct DiagEvent {
    enum Kind { Trace, Box };
    Kind kind;
    std::string text;
    bool operator==(const DiagEvent&) const = default;
};

inline DiagEvent TraceLine(std::string text) { return {DiagEvent::Trace, std::move(text)}; }
inline DiagEvent BoxText(std::string text) { return {DiagEvent::Box, std::move(text)}; }

// GoogleTest finds this by argument lookup, so failed expectations print events as trace "..." or
// box "...".
inline void PrintTo(const DiagEvent& e, std::ostream* os)
{
    *os << (e.kind == DiagEvent::Trace ? "trace \"" : "box \"") << e.text << "\"";
}

class DiagCapture {
public:
    // Both sinks capture this, so the object must outlive every call that can reach them; copying
    // is deleted, and the destructor clears both sinks.
    DiagCapture()
    {
        // Both kinds go into one vector, so the order between traces and boxes is kept.
        toolkit::diag::SetDebugOutputSink([this](const std::string& s) { m_Events.push_back(TraceLine(s)); });
        toolkit::diag::SetMessageBoxSink([this](const std::string& s) { m_Events.push_back(BoxText(s)); });
    }
    ~DiagCapture()
    {
        toolkit::diag::SetDebugOutputSink(nullptr);
        toolkit::diag::SetMessageBoxSink(nullptr);
    }
    DiagCapture(const DiagCapture&) = delete;
    DiagCapture& operator=(const DiagCapture&) = delete;

    const std::vector<DiagEvent>& Events() const { return m_Events; }
    void Clear() { m_Events.clear(); }

private:
    std::vector<DiagEvent> m_Events;
};

} // namespace fixtures
