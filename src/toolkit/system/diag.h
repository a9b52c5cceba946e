// Diagnostics: the debug output (stderr), trace lines and the modal message box.
#pragma once

#include <functional>
#include <string>

#include "toolkit/base/win_types.h"

// Message box styles: the buttons, the default button, an icon.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
// Message box results: the button chosen.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

// Writes the text to the debug output as it stands (no line break added).
void OutputDebugString(const char* text);

// printf-style trace line on the debug output; the text gets no line break of its own.
void TRACE(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A modal message box titled with the program's name, with the style's buttons (MB_OK: one OK
// button); returns the answer. The window system draws it; without one (no display yet, nobody
// to see it) the text goes to stderr and the call returns the default button's answer. A set of
// buttons the platform does not know shows nothing and returns 0.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);

namespace toolkit::diag {

// Tests and tools may watch what goes out. A sink set here receives every text; while a sink is
// set, the text still reaches stderr (debug output) but no message box is shown.
using Sink = std::function<void(const std::string&)>;
void SetDebugOutputSink(Sink sink);

// A copy of this code inside a loaded module hands its debug output to the program's: while a
// writer is set, every text goes to it instead of this copy's sink and stderr (null: as before).
using DebugOutputWriter = void (*)(const char* text);
void ForwardDebugOutput(DebugOutputWriter writer);
void SetMessageBoxSink(Sink sink);

// The window system's own box, installed when the window system starts: shows `text` under
// `title` with the buttons of `type` and returns the answer, or 0 when it could not show it.
using MessageBoxPresenter = int (*)(const char* title, const char* text, UINT type);
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

} // namespace toolkit::diag
