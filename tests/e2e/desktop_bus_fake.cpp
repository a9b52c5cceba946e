// A stand-in for the desktop on a private session bus: the accessibility bus's ScreenReaderEnabled
// property and the settings portal's enable-animations, answering with the values it is given.
// Usage: desktop_bus_fake SCREEN_READER ANIMATIONS, each "true", "false" or "none" (no service of
// that name on the bus). Prints "ready" once it owns its names, then answers until it is killed.
#include <dbus/dbus.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Builds the method return for a boolean answer: one variant around the value for a property Get,
// or two nested variants when nested is true. The caller owns the returned reply and must release
// it, as main does after sending.
DBusMessage* BooleanReply(DBusMessage* call, bool value, bool nested)
{
    DBusMessage* reply = dbus_message_new_method_return(call);
    DBusMessageIter args, outer, inner;
    dbus_bool_t flag = value ? TRUE : FALSE;
    dbus_message_iter_init_append(reply, &args);
    if (nested) {
        // The portal's Read answers a variant that holds the setting's own variant.
        dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, "v", &outer);
        dbus_message_iter_open_container(&outer, DBUS_TYPE_VARIANT, "b", &inner);
        dbus_message_iter_append_basic(&inner, DBUS_TYPE_BOOLEAN, &flag);
        dbus_message_iter_close_container(&outer, &inner);
        dbus_message_iter_close_container(&args, &outer);
    } else {
        dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, "b", &outer);
        dbus_message_iter_append_basic(&outer, DBUS_TYPE_BOOLEAN, &flag);
        dbus_message_iter_close_container(&args, &outer);
    }
    return reply;
}

// On a call whose first two arguments are not both strings, dbus_message_get_args fails and the
// short-circuit keeps strcmp away from the null pointers. The strings point into the message, so
// they are valid only while the call lives.
bool TwoStrings(DBusMessage* call, const char* first, const char* second)
{
    const char* a = nullptr;
    const char* b = nullptr;
    DBusError error;
    dbus_error_init(&error);
    const bool ok = dbus_message_get_args(call, &error, DBUS_TYPE_STRING, &a, DBUS_TYPE_STRING, &b, DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    return ok && std::strcmp(a, first) == 0 && std::strcmp(b, second) == 0;
}

// With DBUS_NAME_FLAG_DO_NOT_QUEUE a name already held by someone else fails at once instead of
// waiting in line. Only becoming the primary owner counts as success, and the error's text is
// dropped.
bool Own(DBusConnection* connection, const char* name)
{
    DBusError error;
    dbus_error_init(&error);
    const int result = dbus_bus_request_name(connection, name, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    dbus_error_free(&error);
    return result == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
}

} // namespace

int main(int argc, char** argv)
{
    // Status 2 means wrong usage, and status 1 means the bus or the names could not be had.
    if (argc != 3) {
        std::fprintf(stderr, "usage: desktop_bus_fake SCREEN_READER ANIMATIONS (true, false or none)\n");
        return 2;
    }
    const std::string screenReader = argv[1];
    const std::string animations = argv[2];
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_bus_get(DBUS_BUS_SESSION, &error);
    if (!connection) {
        std::fprintf(stderr, "desktop_bus_fake: no session bus: %s\n", error.message);
        return 1;
    }
    // A value of "none" leaves that name unrequested, so callers find no service there at all. If
    // the first request fails, the second is never tried.
    if ((screenReader != "none" && !Own(connection, "org.a11y.Bus")) ||
        (animations != "none" && !Own(connection, "org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "desktop_bus_fake: cannot own the names\n");
        return 1;
    }
    // Stdout is block-buffered when it is not a terminal, so the flush is needed for a waiting
    // reader to see "ready" at once.
    std::printf("ready\n");
    std::fflush(stdout);
    // A timeout of -1 blocks until the connection can read or write. The loop ends, with status 0,
    // only once the connection is closed.
    while (dbus_connection_read_write(connection, -1)) {
        // Every queued message is handled before blocking again, so none waits for the next
        // wakeup.
        while (DBusMessage* call = dbus_connection_pop_message(connection)) {
            DBusMessage* reply = nullptr;
            if (screenReader != "none" && dbus_message_is_method_call(call, "org.freedesktop.DBus.Properties", "Get") &&
                TwoStrings(call, "org.a11y.Status", "ScreenReaderEnabled"))
                reply = BooleanReply(call, screenReader == "true", false);
            else if (animations != "none" &&
                     dbus_message_is_method_call(call, "org.freedesktop.portal.Settings", "Read") &&
                     TwoStrings(call, "org.gnome.desktop.interface", "enable-animations"))
                reply = BooleanReply(call, animations == "true", true);
            else if (dbus_message_get_type(call) == DBUS_MESSAGE_TYPE_METHOD_CALL)
                reply = dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_METHOD, "not here");
            if (reply) {
                // The connection takes its own reference to what it sends, so the reply can be
                // released right after.
                dbus_connection_send(connection, reply, nullptr);
                dbus_message_unref(reply);
            }
            dbus_message_unref(call);
        }
    }
    return 0;
}
