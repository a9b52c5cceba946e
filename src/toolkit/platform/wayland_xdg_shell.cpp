// The xdg-shell and decoration protocol tables (see the header for why they are written by hand).
#include "toolkit/platform/wayland_xdg_shell.h"

namespace toolkit::platform::xdg {

namespace {

// Type lists: one entry per argument, the interface of an object or new object argument when it
// is one of these tables, else none.
const wl_interface* kNone[] = {nullptr, nullptr, nullptr, nullptr};
// The list for create_positioner's "n": the new object is an xdg_positioner.
const wl_interface* kNewPositioner[] = {&kPositioner};
// For get_xdg_surface "no": the new xdg_surface, then a wl_surface argument left untyped.
const wl_interface* kNewSurfaceOf[] = {&kSurface, nullptr};
const wl_interface* kNewToplevel[] = {&kToplevel};
// For get_popup "n?oo": the new popup, the parent xdg_surface ("?" marks it as one that may be
// null and takes no entry of its own), then the positioner.
const wl_interface* kNewPopup[] = {&kPopup, &kSurface, &kPositioner};
// For set_parent "?o": the parent toplevel, which may be null.
const wl_interface* kParent[] = {&kToplevel};
// For get_toplevel_decoration "no": the new decoration, then the toplevel it belongs to.
const wl_interface* kNewDecorationOf[] = {&kToplevelDecoration, &kToplevel};
// For get_activation_token "n": the new token.
const wl_interface* kNewToken[] = {&kActivationToken};

// libwayland uses a message's index as its opcode, so each table keeps the protocol's order.
const wl_message kWmBaseRequests[] = {
    {"destroy", "", kNone},
    {"create_positioner", "n", kNewPositioner},
    {"get_xdg_surface", "no", kNewSurfaceOf},
    {"pong", "u", kNone},
};
const wl_message kWmBaseEvents[] = {
    {"ping", "u", kNone},
};

// set_window_geometry's four ints use four of kNone's entries, its longest list.
const wl_message kSurfaceRequests[] = {
    {"destroy", "", kNone},           {"get_toplevel", "n", kNewToplevel},
    {"get_popup", "n?oo", kNewPopup}, {"set_window_geometry", "iiii", kNone},
    {"ack_configure", "u", kNone},
};
const wl_message kSurfaceEvents[] = {
    {"configure", "u", kNone},
};

// The seats of show_window_menu, move and resize, and set_fullscreen's output, are left untyped
// through kNone.
const wl_message kToplevelRequests[] = {
    {"destroy", "", kNone},          {"set_parent", "?o", kParent},       {"set_title", "s", kNone},
    {"set_app_id", "s", kNone},      {"show_window_menu", "ouii", kNone}, {"move", "ou", kNone},
    {"resize", "ouu", kNone},        {"set_max_size", "ii", kNone},       {"set_min_size", "ii", kNone},
    {"set_maximized", "", kNone},    {"unset_maximized", "", kNone},      {"set_fullscreen", "?o", kNone},
    {"unset_fullscreen", "", kNone}, {"set_minimized", "", kNone},
};
// configure "iia": width, height and an array of states.
const wl_message kToplevelEvents[] = {
    {"configure", "iia", kNone},
    {"close", "", kNone},
};

// The decoration manager sends no events, so kDecorationManager counts none.
const wl_message kDecorationManagerRequests[] = {
    {"destroy", "", kNone},
    {"get_toplevel_decoration", "no", kNewDecorationOf},
};

const wl_message kToplevelDecorationRequests[] = {
    {"destroy", "", kNone},
    {"set_mode", "u", kNone},
    {"unset_mode", "", kNone},
};
// configure carries the mode the compositor chose.
const wl_message kToplevelDecorationEvents[] = {
    {"configure", "u", kNone},
};

// activate "so": a token string and the surface to activate.
const wl_message kActivationRequests[] = {
    {"destroy", "", kNone},
    {"get_activation_token", "n", kNewToken},
    {"activate", "so", kNone},
};

// set_serial "uo": an input serial and its seat, left untyped.
const wl_message kActivationTokenRequests[] = {
    {"set_serial", "uo", kNone}, {"set_app_id", "s", kNone}, {"set_surface", "o", kNone},
    {"commit", "", kNone},       {"destroy", "", kNone},
};
// done carries the token string.
const wl_message kActivationTokenEvents[] = {
    {"done", "s", kNone},
};

// The length of a table, worked out at compile time, so the counts below follow any edit of the
// tables.
template <typename T, int N>
constexpr int Count(const T (&)[N])
{
    return N;
}

} // namespace

// Each interface gives its name, version 1, then the count and table of its requests and of its
// events.
const wl_interface kWmBase = {"xdg_wm_base", 1, Count(kWmBaseRequests), kWmBaseRequests, Count(kWmBaseEvents),
                              kWmBaseEvents};
// Never made here: named only as the type of arguments.
const wl_interface kPositioner = {"xdg_positioner", 1, 0, nullptr, 0, nullptr};
// The popup likewise lists no messages: it is only get_popup's argument type.
const wl_interface kPopup = {"xdg_popup", 1, 0, nullptr, 0, nullptr};
const wl_interface kSurface = {"xdg_surface", 1, Count(kSurfaceRequests), kSurfaceRequests, Count(kSurfaceEvents),
                               kSurfaceEvents};
const wl_interface kToplevel = {"xdg_toplevel", 1, Count(kToplevelRequests), kToplevelRequests, Count(kToplevelEvents),
                                kToplevelEvents};
// Requests only: it has no event table.
const wl_interface kDecorationManager = {"zxdg_decoration_manager_v1", 1, Count(kDecorationManagerRequests),
                                         kDecorationManagerRequests,   0, nullptr};
const wl_interface kToplevelDecoration = {"zxdg_toplevel_decoration_v1",      1,
                                          Count(kToplevelDecorationRequests), kToplevelDecorationRequests,
                                          Count(kToplevelDecorationEvents),   kToplevelDecorationEvents};

// Requests only, like the decoration manager; the token's done event is in kActivationToken.
const wl_interface kActivation = {"xdg_activation_v1", 1, Count(kActivationRequests), kActivationRequests, 0, nullptr};
const wl_interface kActivationToken = {"xdg_activation_token_v1",       1,
                                       Count(kActivationTokenRequests), kActivationTokenRequests,
                                       Count(kActivationTokenEvents),   kActivationTokenEvents};

} // namespace toolkit::platform::xdg
