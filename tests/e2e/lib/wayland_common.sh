# Sourced after prologue.sh by the Wayland screenshot tests (under with-sway.sh, or cage of their
# own): screenshots by the compositor (grim) through prologue.sh's `shot`, the compositor's view of
# the program's windows (swaymsg), and the picture checks shared with the X11 tests' way of judging
# pixels (enlarged_area.sh).
screen_grabber=grim
shot_ext=ppm

# The compositor's windows titled exactly $1, as JSON objects (one a line).
windows_titled() { swaymsg -t get_tree | jq -c --arg t "$1" '.. | objects | select(.type? == "con" or .type? == "floating_con") | select(.name == $t)'; }
window_count() { windows_titled "$1" | grep -c . || true; }
has_window() { [ "$(window_count "$1")" -ge 1 ]; }

source "$(dirname "${BASH_SOURCE[0]}")/enlarged_area.sh"
menu_up() { [ "$(red_row "$1")" -ge $((100 * f * f)) ] && button_frame_is "$1" Install 254 305 0; }
pointer_to() { swaymsg -q seat - cursor set "$1" "$2"; }
# The compositor draws the pointer into its screenshots: it waits at the screen's right edge,
# outside the area and away from the pixels the checks look at.
park_pointer() { local W H; read -r W H <<<"$screen_size"; pointer_to $((W - 1)) $((H / 4)); }
click_at() { pointer_to "$1" "$2"; swaymsg -q seat - cursor press button1; swaymsg -q seat - cursor release button1; }
# Waits (10 s at most) for the process to end; its status in $rc.
wait_end() { # pid what
  wait_for 10 process_ended "$1" || fail "$2"
  rc=0; wait "$1" || rc=$?
}
