// The platform layer's trace line: formatted here, written by the toolkit's debug output.
#include "toolkit/platform/trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace toolkit::platform {

namespace {

std::atomic<TraceSink> g_Sink{nullptr};

} // namespace

void SetTraceSink(TraceSink sink) { g_Sink.store(sink); }

void Trace(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (TraceSink sink = g_Sink.load())
        sink(text);
    else
        std::fputs(text, stderr);
}

} // namespace toolkit::platform
