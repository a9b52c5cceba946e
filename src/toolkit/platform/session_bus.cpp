// The session bus through libdbus, looked up at run time. Each question opens a private connection
// of its own (never the shared one SDL may hold), asks without starting any service that is not
// running, and closes it again.
#include "toolkit/platform/session_bus.h"
#include "toolkit/base/library_symbol.h"

#include <dbus/dbus.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace toolkit::platform {

namespace {

using base::FindSymbol;

constexpr int kReplyMilliseconds = 500;

struct BusCalls {
    decltype(&dbus_error_init) errorInit;
    decltype(&dbus_error_free) errorFree;
    decltype(&dbus_connection_open_private) openPrivate;
    decltype(&dbus_bus_register) busRegister;
    decltype(&dbus_connection_set_exit_on_disconnect) setExitOnDisconnect;
    decltype(&dbus_connection_close) close;
    decltype(&dbus_connection_unref) unrefConnection;
    decltype(&dbus_message_new_method_call) newMethodCall;
    decltype(&dbus_message_set_auto_start) setAutoStart;
    decltype(&dbus_message_append_args) appendArgs;
    decltype(&dbus_connection_send_with_reply_and_block) sendAndBlock;
    decltype(&dbus_message_unref) unrefMessage;
    decltype(&dbus_message_iter_init) iterInit;
    decltype(&dbus_message_iter_get_arg_type) iterArgType;
    decltype(&dbus_message_iter_recurse) iterRecurse;
    decltype(&dbus_message_iter_get_basic) iterGetBasic;
};

const BusCalls* Calls()
{
    static const BusCalls* calls = []() -> const BusCalls* {
        void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
        static BusCalls c;
        const bool found = library && FindSymbol(library, "dbus_error_init", c.errorInit) &&
                           FindSymbol(library, "dbus_error_free", c.errorFree) &&
                           FindSymbol(library, "dbus_connection_open_private", c.openPrivate) &&
                           FindSymbol(library, "dbus_bus_register", c.busRegister) &&
                           FindSymbol(library, "dbus_connection_set_exit_on_disconnect", c.setExitOnDisconnect) &&
                           FindSymbol(library, "dbus_connection_close", c.close) &&
                           FindSymbol(library, "dbus_connection_unref", c.unrefConnection) &&
                           FindSymbol(library, "dbus_message_new_method_call", c.newMethodCall) &&
                           FindSymbol(library, "dbus_message_set_auto_start", c.setAutoStart) &&
                           FindSymbol(library, "dbus_message_append_args", c.appendArgs) &&
                           FindSymbol(library, "dbus_connection_send_with_reply_and_block", c.sendAndBlock) &&
                           FindSymbol(library, "dbus_message_unref", c.unrefMessage) &&
                           FindSymbol(library, "dbus_message_iter_init", c.iterInit) &&
                           FindSymbol(library, "dbus_message_iter_get_arg_type", c.iterArgType) &&
                           FindSymbol(library, "dbus_message_iter_recurse", c.iterRecurse) &&
                           FindSymbol(library, "dbus_message_iter_get_basic", c.iterGetBasic);
        return found ? &c : nullptr;
    }();
    return calls;
}

// The session bus's address: $DBUS_SESSION_BUS_ADDRESS, else the user bus in the runtime folder.
// Never libdbus's own fallback, which may start a bus of its own for an X display.
std::string SessionBusAddress()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return "";
    const std::string path = std::string(runtime) + "/bus";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return "";
    return "unix:path=" + path;
}

// A boolean inside the reply's first argument, through as many variants as wrap it (the portal's
// Read answers a variant holding a variant).
std::optional<bool> BooleanIn(const BusCalls& c, DBusMessage* reply)
{
    DBusMessageIter iter;
    if (!c.iterInit(reply, &iter))
        return std::nullopt;
    for (int depth = 0; depth < 4; ++depth) {
        const int type = c.iterArgType(&iter);
        if (type == DBUS_TYPE_BOOLEAN) {
            dbus_bool_t value = FALSE;
            c.iterGetBasic(&iter, &value);
            return value != FALSE;
        }
        if (type != DBUS_TYPE_VARIANT)
            return std::nullopt;
        DBusMessageIter inner;
        c.iterRecurse(&iter, &inner);
        iter = inner;
    }
    return std::nullopt;
}

// Calls `method` of `interface` with two string arguments and reads a boolean from the reply.
std::optional<bool> AskBoolean(const char* destination, const char* path, const char* interface, const char* method,
                               const char* first, const char* second)
{
    const BusCalls* c = Calls();
    const std::string address = SessionBusAddress();
    if (!c || address.empty())
        return std::nullopt;
    DBusError error;
    c->errorInit(&error);
    DBusConnection* connection = c->openPrivate(address.c_str(), &error);
    std::optional<bool> answer;
    if (connection) {
        c->setExitOnDisconnect(connection, FALSE);
        if (c->busRegister(connection, &error)) {
            if (DBusMessage* call = c->newMethodCall(destination, path, interface, method)) {
                // Only a service already running answers: asking must not start one.
                c->setAutoStart(call, FALSE);
                if (c->appendArgs(call, DBUS_TYPE_STRING, &first, DBUS_TYPE_STRING, &second, DBUS_TYPE_INVALID)) {
                    if (DBusMessage* reply = c->sendAndBlock(connection, call, kReplyMilliseconds, &error)) {
                        answer = BooleanIn(*c, reply);
                        c->unrefMessage(reply);
                    }
                }
                c->unrefMessage(call);
            }
        }
        c->close(connection);
        c->unrefConnection(connection);
    }
    c->errorFree(&error);
    return answer;
}

} // namespace

std::optional<bool> ScreenReaderEnabled()
{
    return AskBoolean("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get", "org.a11y.Status",
                      "ScreenReaderEnabled");
}

std::optional<bool> AnimationsEnabled()
{
    return AskBoolean("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                      "org.freedesktop.portal.Settings", "Read", "org.gnome.desktop.interface", "enable-animations");
}

} // namespace toolkit::platform
