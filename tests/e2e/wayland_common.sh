# Sourced by the Wayland screenshot tests (under with-sway.sh or with-cage.sh): screenshots with
# grim, the compositor's view of the program's windows (swaymsg), and the picture checks shared
# with the X11 tests' way of judging pixels. Needs $work (prologue.sh) and sets $shots.
shots="$work/shots"
no_leak_check_on_wayland
mkdir -p "$shots"

shot() { grim -t ppm "$shots/$1.ppm"; }
# "r g b" of one pixel of a screenshot.
rgb() { convert "$shots/$1.ppm" -format "%[fx:int(255*p{$2,$3}.r+.5)] %[fx:int(255*p{$2,$3}.g+.5)] %[fx:int(255*p{$2,$3}.b+.5)]" info:; }
# Waits for a condition, 10 s at most (or the seconds given first).
wait_for() { local limit=$1; shift; for _ in $(seq 1 $((limit * 20))); do "$@" && return 0; sleep 0.05; done; return 1; }
# Screenshots named $1 until the condition holds (10 s at most).
settle() { local name=$1; shift; for _ in $(seq 1 50); do shot "$name"; "$@" && return 0; sleep 0.2; done; return 1; }

# The compositor's windows titled exactly $1, as JSON objects (one a line).
windows_titled() { swaymsg -t get_tree | jq -c --arg t "$1" '.. | objects | select(.type? == "con" or .type? == "floating_con") | select(.name == $t)'; }
window_count() { windows_titled "$1" | grep -c . || true; }
has_window() { [ "$(window_count "$1")" -ge 1 ]; }

shot_ext=ppm
source "$(dirname "${BASH_SOURCE[0]}")/enlarged_area.sh"
menu_up() { [ "$(red_row "$1")" -ge $((100 * f * f)) ] && button_frame_is "$1" Install 254 305 0; }
pointer_to() { swaymsg -q seat - cursor set "$1" "$2"; }
# The compositor draws the pointer into its screenshots: it waits at the screen's right edge,
# outside the area and away from the pixels the checks look at.
park_pointer() { local W H; read -r W H <<<"$screen_size"; pointer_to $((W - 1)) $((H / 4)); }
click_at() { pointer_to "$1" "$2"; swaymsg -q seat - cursor press button1; swaymsg -q seat - cursor release button1; }
# Waits (10 s at most) for the process to end; its status in $rc.
wait_end() { # pid what
  timeout 10 tail --pid="$1" -f /dev/null || fail "$2"
  rc=0; wait "$1" || rc=$?
}
