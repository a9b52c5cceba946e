// Finding a running copy on an X display: a top-level window by its title. Xlib is included here only: its macros (Bool, Status, None, True, False) stay out of the rest.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/platform/window_search.h"

namespace {

// Windows come and go while we look; a BadWindow for one that has just gone is no failure.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Latin-1 bytes are the first 256 Unicode code points: a byte below 0x80 is copied, others become
// two bytes, e.g. 0xE9 gives 0xC3 0xA9.
std::string Latin1ToUtf8(const unsigned char* text, unsigned long length)
{
    std::string out;
    for (unsigned long i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class TitleReader {
public:
    // Atoms are interned with only_if_exists False, so each gets an atom even when no client has
    // used the name yet.
    explicit TitleReader(Display* display)
        : m_Display(display)
        , m_NetWmName(XInternAtom(display, "_NET_WM_NAME", False))
        , m_Utf8String(XInternAtom(display, "UTF8_STRING", False))
        , m_ClientList(XInternAtom(display, "_NET_CLIENT_LIST", False))
    {}

    // _NET_WM_NAME is tried first; WM_NAME decides when it is missing or differs.
    bool HasTitle(Window window, const std::string& title) const
    {
        const std::optional<std::string> netName = NetWmName(window);
        if (netName && *netName == title)
            return true;
        const std::optional<std::string> name = WmName(window);
        return name && *name == title;
    }

    std::vector<Window> Children(Window window) const
    {
        std::vector<Window> result;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // A failed query or a window with no children gives an empty list; the array is freed only
        // when Xlib returned one.
        if (XQueryTree(m_Display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
            result.assign(children, children + count);
        if (children != nullptr)
            XFree(children);
        return result;
    }

    // The window manager's list of the clients it manages, however deep it wraps them.
    std::vector<Window> ClientList(Window root) const
    {
        std::vector<Window> result;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads at most 1 << 16 entries of the root's _NET_CLIENT_LIST; a missing property or one
        // of another type or format gives an empty list.
        if (XGetWindowProperty(m_Display, root, m_ClientList, 0, 1 << 16, False, XA_WINDOW, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr && type == XA_WINDOW && format == 32) {
            // Xlib returns 32-bit items as C longs, the same width as Window.
            const auto* windows = reinterpret_cast<const unsigned long*>(data); // format 32 comes as longs
            result.assign(windows, windows + count);
        }
        if (data != nullptr)
            XFree(data);
        return result;
    }

private:
    std::optional<std::string> NetWmName(Window window) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long length = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<std::string> name;
        // Only UTF8_STRING data of 8-bit format count; any other type gives no name.
        if (XGetWindowProperty(m_Display, window, m_NetWmName, 0, 1 << 16, False, m_Utf8String, &type, &format, &length,
                               &after, &data) == Success &&
            data != nullptr && type == m_Utf8String && format == 8)
            name = std::string(reinterpret_cast<const char*>(data), length);
        if (data != nullptr)
            XFree(data);
        return name;
    }

    std::optional<std::string> WmName(Window window) const
    {
        XTextProperty property{};
        // No WM_NAME, or one with no value, means no name.
        if (XGetWMName(m_Display, window, &property) == 0 || property.value == nullptr)
            return std::nullopt;
        std::optional<std::string> name;
        if (property.format == 8) {
            if (property.encoding == XA_STRING) {
                name = Latin1ToUtf8(property.value, property.nitems);
            } else if (property.encoding == m_Utf8String) {
                // UTF8_STRING bytes are taken as they are.
                name = std::string(reinterpret_cast<const char*>(property.value), property.nitems);
            } else {
                // Compound text: let Xlib convert it.
                char** list = nullptr;
                int count = 0;
                // A result of Success or above includes a positive count of characters that could
                // not be converted, which still yields a list.
                if (Xutf8TextPropertyToTextList(m_Display, &property, &list, &count) >= Success && list != nullptr) {
                    std::string joined;
                    for (int i = 0; i < count; ++i)
                        joined += list[i];
                    name = joined;
                    XFreeStringList(list);
                }
            }
        }
        // The property's value is freed on every path once it was read.
        XFree(property.value);
        return name;
    }

    Display* m_Display;
    Atom m_NetWmName;
    Atom m_Utf8String;
    Atom m_ClientList;
};

} // namespace

namespace toolkit::platform {

bool X11TopLevelWindowExists(const std::string& title)
{
    // Without DISPLAY no display is opened and no window is found.
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return false;
    Display* display = XOpenDisplay(name);
    if (display == nullptr)
        return false;
    // The handler is process-wide: put back whatever was there (SDL's, say) before returning.
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);

    const TitleReader reader(display);
    bool found = false;
    // Screens are searched in order, and the search stops at the first window with the title.
    for (int screen = 0; screen < ScreenCount(display) && !found; ++screen) {
        const Window root = RootWindow(display, screen);
        for (Window top : reader.Children(root)) {
            if (reader.HasTitle(top, title)) {
                found = true;
                break;
            }
            // One level deeper: the clients a reparenting window manager put inside its frames.
            for (Window inner : reader.Children(top)) {
                if (reader.HasTitle(inner, title)) {
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
        // The window manager's client list is read only when the tree search found nothing on that
        // screen.
        if (!found) {
            for (Window client : reader.ClientList(root)) {
                if (reader.HasTitle(client, title)) {
                    found = true;
                    break;
                }
            }
        }
    }

    // XSync makes the server answer every request sent so far, so their errors reach IgnoreXError
    // before the previous handler is put back.
    XSync(display, False);
    XSetErrorHandler(previous);
    // Closing the display frees the server's resources for this connection.
    XCloseDisplay(display);
    return found;
}

} // namespace toolkit::platform
