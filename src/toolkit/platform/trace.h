// Where the platform layer reports what it ignores (an X protocol error, say): the toolkit's debug
// output once it has installed itself, standard error until then.
#pragma once

namespace toolkit::platform {

using TraceSink = void (*)(const char* text);

void SetTraceSink(TraceSink sink);
// Formats like printf and hands the line to the sink.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace toolkit::platform
