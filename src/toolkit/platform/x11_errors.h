// X11 protocol errors: the menu reports them instead of letting Xlib end the program.
#pragma once

namespace toolkit::platform {

// Replaces Xlib's default error handler (which prints the error and exits) with one that traces
// it, when the display is an X11 one. An error of an asynchronous request (a focus change that
// the display refuses, a window that went away) must not close the menu.
void SurviveX11Errors();
// The same, before the display is opened: SDL keeps the handler it finds and puts it back when it
// closes the display, and the errors of requests still under way arrive just then.
void SurviveX11ErrorsFromTheStart();

} // namespace toolkit::platform
