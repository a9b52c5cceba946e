// X11 protocol errors are traced instead of ending the program.
#include "toolkit/platform/x11_errors.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <string>

#include "toolkit/platform/trace.h"

namespace toolkit::platform {

namespace {

// Xlib ignores what a handler returns, so after the trace the program goes on; the request's major
// and minor codes name what failed.
int TraceX11Error(Display* display, XErrorEvent* error)
{
    char text[128] = "";
    // At most sizeof text bytes are written, so a long message is cut short.
    XGetErrorText(display, error->error_code, text, sizeof text);
    Trace("X11 error ignored: %s (request %d.%d)\n", text, error->request_code, error->minor_code);
    return 0;
}

} // namespace

// Set whatever the display will be, since no video driver is running yet to ask.
void SurviveX11ErrorsFromTheStart() { XSetErrorHandler(&TraceX11Error); }

void SurviveX11Errors()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // Under any other driver, Wayland's say, the handler is left as it is.
    if (driver && std::string(driver) == "x11")
        XSetErrorHandler(&TraceX11Error);
}

} // namespace toolkit::platform
