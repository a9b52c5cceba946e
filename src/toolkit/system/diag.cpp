// Debug output and message boxes: the two ways the program reports, and the sinks tests catch them with.
#include "toolkit/system/diag.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "toolkit/base/cstring.h"
#include "toolkit/system/message_box_buttons.h"

namespace {

// Guards both sinks; the presenter and the forwarding writer are atomics read without it.
std::mutex g_SinkMutex;
toolkit::diag::Sink g_DebugSink;
toolkit::diag::Sink g_BoxSink;
std::atomic<toolkit::diag::MessageBoxPresenter> g_Presenter{nullptr};
std::atomic<toolkit::diag::DebugOutputWriter> g_Forward{nullptr};

} // namespace

void OutputDebugString(const char* text)
{
    // A forwarding writer takes the text instead of both the sink and stderr.
    if (const toolkit::diag::DebugOutputWriter forward = g_Forward.load()) {
        forward(text ? text : "");
        return;
    }
    const std::string s = text ? text : "";
    {
        // The sink runs under the lock, which is not recursive, so a sink must not write debug
        // output or set a sink itself.
        std::lock_guard lock(g_SinkMutex);
        if (g_DebugSink)
            g_DebugSink(s);
    }
    std::fputs(s.c_str(), stderr);
    std::fflush(stderr);
}

void TRACE(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    OutputDebugString(text);
}

int AfxMessageBox(const char* text, UINT type, [[maybe_unused]] UINT helpId)
{
    const std::string s = text ? text : "";
    const auto buttons = toolkit::system::ButtonsFor(type);
    // A style whose buttons are unknown returns 0 before any sink, box or output sees the text.
    if (!buttons)
        return 0;
    {
        std::lock_guard lock(g_SinkMutex);
        if (g_BoxSink) {
            // With a box sink set, the answer is the default button's, and the presenter and
            // stderr are skipped.
            g_BoxSink(s);
            return buttons->DefaultAnswer();
        }
    }
    // The box runs a message loop of its own: no lock is held meanwhile.
    if (const toolkit::diag::MessageBoxPresenter presenter = g_Presenter.load()) {
        // program_invocation_short_name is glibc's name of the running program; an answer of 0
        // means the box could not be shown, so the text falls through to stderr.
        if (const int answer = presenter(program_invocation_short_name, s.c_str(), type))
            return answer;
    }
    // A line break is added only when the text does not already end with one.
    std::fprintf(stderr, "%s%s", s.c_str(), (!s.empty() && s.back() == '\n') ? "" : "\n");
    std::fflush(stderr);
    return buttons->DefaultAnswer();
}

namespace toolkit::diag {

void SetDebugOutputSink(Sink sink)
{
    std::lock_guard lock(g_SinkMutex);
    g_DebugSink = std::move(sink);
}

void ForwardDebugOutput(DebugOutputWriter writer) { g_Forward = writer; }

void SetMessageBoxSink(Sink sink)
{
    std::lock_guard lock(g_SinkMutex);
    g_BoxSink = std::move(sink);
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter) { g_Presenter.store(presenter); }

} // namespace toolkit::diag
