// Diagnostics: the debug output (stderr), trace lines and the modal message box.
#pragma once

#include <functional>
#include <string>

#include "toolkit/base/win_types.h"

// Message box styles and results.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Writes the text to the debug output as it stands (no line break added).
void OutputDebugString(const char* text);

// printf-style trace line on the debug output; the text gets no line break of its own.
void TRACE(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A modal message box with an OK button. With no display the text goes to stderr and the call
// returns as if OK was pressed.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);

namespace toolkit::diag {

// Tests and tools may watch what goes out. A sink set here receives every text; while a sink is
// set, the text still reaches stderr (debug output) but no message box is shown.
using Sink = std::function<void(const std::string&)>;
void SetDebugOutputSink(Sink sink);
void SetMessageBoxSink(Sink sink);

} // namespace toolkit::diag
