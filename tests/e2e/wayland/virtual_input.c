/* A pointer and a keyboard for a headless wlroots compositor (sway), which has no input device of
   its own: without a pointer its seat offers none, and clients get no mouse events even when the
   seat's cursor is moved and clicked (swaymsg seat - cursor ...).
     virtual_input hold
       makes one virtual pointer and one keyboard and holds them until it is ended, as a desktop's
       mouse and keyboard stay plugged in (the keyboards of wtype and of `keys` come and go beside
       it); prints "ready" once they exist.
     virtual_input keys [--numlock] KEYSYM...
       a keyboard with a real layout (evdev rules, "us"), as a person's keyboard looks to programs,
       with NumLock on (a locked modifier, as when it was turned on before the program started) or
       off; presses and releases the key of each keysym (e.g. KP_2, Return) and ends.
   The two wlroots protocols (virtual pointer, virtual keyboard) are described below as far as they
   are used. Needs WAYLAND_DISPLAY and XDG_RUNTIME_DIR of the compositor. */
#define _GNU_SOURCE
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

static const struct wl_interface* no_types[] = {NULL, NULL, NULL, NULL, NULL};

static const struct wl_interface virtual_pointer_interface;
static const struct wl_interface* create_pointer_types[] = {&wl_seat_interface, &virtual_pointer_interface};
static const struct wl_message pointer_manager_requests[] = {
    {"create_virtual_pointer", "?on", create_pointer_types},
    {"destroy", "", no_types},
};
static const struct wl_interface pointer_manager_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, pointer_manager_requests, 0, NULL,
};
static const struct wl_message pointer_requests[] = {
    {"motion", "uff", no_types},   {"motion_absolute", "uuuuu", no_types},
    {"button", "uuu", no_types},   {"axis", "uuf", no_types},
    {"frame", "", no_types},       {"axis_source", "u", no_types},
    {"axis_stop", "uu", no_types}, {"axis_discrete", "uufi", no_types},
    {"destroy", "", no_types},
};
enum { POINTER_DESTROY = 8 };
static const struct wl_interface virtual_pointer_interface = {
    "zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, NULL,
};

static const struct wl_interface virtual_keyboard_interface;
static const struct wl_interface* create_keyboard_types[] = {&wl_seat_interface, &virtual_keyboard_interface};
static const struct wl_message keyboard_manager_requests[] = {
    {"create_virtual_keyboard", "on", create_keyboard_types},
};
static const struct wl_interface keyboard_manager_interface = {
    "zwp_virtual_keyboard_manager_v1", 1, 1, keyboard_manager_requests, 0, NULL,
};
enum { KEYBOARD_KEYMAP, KEYBOARD_KEY, KEYBOARD_MODIFIERS, KEYBOARD_DESTROY };
static const struct wl_message keyboard_requests[] = {
    {"keymap", "uhu", no_types},
    {"key", "uuu", no_types},
    {"modifiers", "uuuu", no_types},
    {"destroy", "", no_types},
};
static const struct wl_interface virtual_keyboard_interface = {
    "zwp_virtual_keyboard_v1", 1, 4, keyboard_requests, 0, NULL,
};

static struct wl_seat* seat;
static struct wl_proxy *pointer_manager, *keyboard_manager;
static struct wl_proxy *pointer, *keyboard;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (strcmp(interface, "wl_seat") == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, pointer_manager_interface.name) == 0)
        pointer_manager = wl_registry_bind(registry, name, &pointer_manager_interface, 1);
    else if (strcmp(interface, keyboard_manager_interface.name) == 0)
        keyboard_manager = wl_registry_bind(registry, name, &keyboard_manager_interface, 1);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static volatile sig_atomic_t ended;
static void on_signal(int sig) { ended = 1; }

static int fail(const char* what)
{
    fprintf(stderr, "virtual_input: %s\n", what);
    return 1;
}

static struct xkb_context* context;
static struct xkb_keymap* keymap;
static int keymap_fd = -1;
static uint32_t keymap_size;

/* A person's keyboard: evdev rules, pc105, the "us" layout; in a file to hand over. */
static int make_keymap(void)
{
    context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    const struct xkb_rule_names rules = {"evdev", "pc105", "us", "", ""};
    keymap = context ? xkb_keymap_new_from_names(context, &rules, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
    if (!keymap)
        return fail("no keymap");
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text)
        return fail("no keymap text");
    keymap_size = (uint32_t)strlen(text) + 1;
    keymap_fd = memfd_create("keymap", MFD_CLOEXEC);
    const int written = keymap_fd >= 0 && write(keymap_fd, text, keymap_size) == (ssize_t)keymap_size;
    free(text);
    return written ? 0 : fail("cannot hand over the keymap");
}

static void make_keyboard(void)
{
    keyboard = wl_proxy_marshal_constructor(keyboard_manager, 0, &virtual_keyboard_interface, seat, NULL);
    wl_proxy_marshal(keyboard, KEYBOARD_KEYMAP, XKB_KEYMAP_FORMAT_TEXT_V1, keymap_fd, keymap_size);
}

/* Everything made is given back before the connection ends, so that the sanitizer build's leak
   check of this tool finds nothing of its own left. */
static void release(struct wl_registry* registry)
{
    if (keyboard) {
        wl_proxy_marshal(keyboard, KEYBOARD_DESTROY);
        wl_proxy_destroy(keyboard);
    }
    if (pointer) {
        wl_proxy_marshal(pointer, POINTER_DESTROY);
        wl_proxy_destroy(pointer);
    }
    if (pointer_manager)
        wl_proxy_destroy(pointer_manager);
    if (keyboard_manager)
        wl_proxy_destroy(keyboard_manager);
    if (seat)
        wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    if (keymap_fd >= 0)
        close(keymap_fd);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

static int hold(struct wl_display* display)
{
    if (!pointer_manager || !keyboard_manager)
        return fail("the compositor has no virtual-pointer or virtual-keyboard manager");
    if (make_keymap() != 0)
        return 1;
    pointer = wl_proxy_marshal_constructor(pointer_manager, 0, &virtual_pointer_interface, seat, NULL);
    make_keyboard();
    wl_display_roundtrip(display);
    if (!pointer || wl_display_get_error(display))
        return fail("the compositor refused the pointer or the keyboard");
    printf("ready\n");
    fflush(stdout);
    signal(SIGTERM, on_signal);
    signal(SIGINT, on_signal);
    while (!ended && wl_display_dispatch(display) != -1) {}
    return 0;
}

/* The keycode (xkb's, evdev's plus 8) whose first two levels give `keysym`. */
struct key_search {
    xkb_keysym_t keysym;
    xkb_keycode_t found;
};

static void search_key(struct xkb_keymap* keymap, xkb_keycode_t key, void* data)
{
    struct key_search* search = data;
    for (xkb_level_index_t level = 0; level < 2 && !search->found; ++level) {
        const xkb_keysym_t* syms;
        const int n = xkb_keymap_key_get_syms_by_level(keymap, key, 0, level, &syms);
        for (int i = 0; i < n; ++i)
            if (syms[i] == search->keysym)
                search->found = key;
    }
}

static uint32_t now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

static int type_keys(struct wl_display* display, int numlock, char** names, int count)
{
    if (!keyboard_manager)
        return fail("the compositor has no virtual-keyboard manager");
    if (make_keymap() != 0)
        return 1;
    xkb_keycode_t codes[64];
    if (count > 64)
        return fail("too many keys");
    for (int i = 0; i < count; ++i) {
        struct key_search search = {xkb_keysym_from_name(names[i], XKB_KEYSYM_NO_FLAGS), 0};
        if (search.keysym != XKB_KEY_NoSymbol)
            xkb_keymap_key_for_each(keymap, search_key, &search);
        if (!search.found) {
            fprintf(stderr, "virtual_input: no key gives '%s'\n", names[i]);
            return 1;
        }
        codes[i] = search.found;
    }
    const xkb_mod_index_t num = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_NUM);
    const uint32_t locked = numlock && num != XKB_MOD_INVALID ? 1u << num : 0;

    make_keyboard();
    wl_proxy_marshal(keyboard, KEYBOARD_MODIFIERS, 0u, 0u, locked, 0u);
    wl_display_roundtrip(display);
    /* A client takes a moment to take in a new keyboard's keymap; keys sent before are lost (as with
       wtype, which waits the same). The compositor makes a keyboard the seat's at its first key and
       tells clients its modifiers only after that key: a Shift press, which programs ignore by
       itself, comes first so that the keys that matter find NumLock as asked. */
    usleep(300 * 1000);
    struct key_search shift = {XKB_KEY_Shift_L, 0};
    xkb_keymap_key_for_each(keymap, search_key, &shift);
    if (shift.found) {
        wl_proxy_marshal(keyboard, KEYBOARD_KEY, now_ms(), shift.found - 8, 1u);
        wl_proxy_marshal(keyboard, KEYBOARD_KEY, now_ms(), shift.found - 8, 0u);
        wl_display_roundtrip(display);
    }
    for (int i = 0; i < count; ++i) {
        wl_proxy_marshal(keyboard, KEYBOARD_KEY, now_ms(), codes[i] - 8, 1u);
        wl_proxy_marshal(keyboard, KEYBOARD_KEY, now_ms(), codes[i] - 8, 0u);
        wl_display_roundtrip(display);
        usleep(50 * 1000);
    }
    if (wl_display_get_error(display))
        return fail("the compositor refused the keyboard");
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 2 || (strcmp(argv[1], "hold") != 0 && strcmp(argv[1], "keys") != 0)) {
        fprintf(stderr, "usage: virtual_input hold | virtual_input keys [--numlock] KEYSYM...\n");
        return 2;
    }
    struct wl_display* display = wl_display_connect(NULL);
    if (!display)
        return fail("no Wayland display");
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!seat)
        return fail("the compositor has no seat");
    int rc;
    if (strcmp(argv[1], "hold") == 0) {
        rc = hold(display);
    } else {
        const int numlock = argc > 2 && strcmp(argv[2], "--numlock") == 0;
        rc = type_keys(display, numlock, argv + 2 + numlock, argc - 2 - numlock);
    }
    release(registry);
    wl_display_disconnect(display);
    return rc;
}
