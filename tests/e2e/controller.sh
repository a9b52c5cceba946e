#!/usr/bin/env bash
# The real program on the demo content driven by a game controller alone, from the intro video to a
# started entry and the menu's end: a plain joystick that SDL has no mapping for, made a controller
# by SDL_GAMECONTROLLERCONFIG with its own button order, plugged in while the program runs
# (through the helper loaded into it), unplugged and plugged in again. The pointer never moves.
# Usage (under with-xvfb.sh 800x600): controller.sh vestibule input_helper.so make-demo.sh DEMO_CACHE
program=$(readlink -f "$1")
helper=$(readlink -f "$2")
make_demo=$3
cache=$4
e2e=$(dirname "$(readlink -f "$0")")
source "$e2e/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
source "$e2e/lib/menu_probes.sh"
source "$e2e/lib/input_helper.sh"

# A, B, X, Y on buttons 2, 3, 0, 1; the D-pad on the hat; the left stick on axes 0 and 1.
export SDL_GAMECONTROLLERCONFIG="ff000000091200000100000000007600,E2E pad,x:b0,y:b1,a:b2,b:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,dpup:h0.1,dpdown:h0.4,leftx:a0,lefty:a1,platform:Linux,"
# A button, the hat or the stick held as briefly as a person does.
press() { send button "$1" 1; send hold 80; send button "$1" 0; }
hat_down() { send hat 4; send hold 80; send hat 0; }
A=2; B=3; X=0

start=$(date +%s)
start_with_helper "$program"
wait_for 10 xdotool search --name '^Moonweir$' >/dev/null || fail "no window"
xdotool mousemove 2 2
before=$(pointer)

# 1. Plugged in during the video: A and X do nothing there.
send plug
press $A
press $X
shot 1-video
menu_shows 1-video && fail "A ended the video"
echo "screen 1: A and X do nothing"

# 2. The intro picture: A opens the menu.
wait_for 20 screen_is_intro || fail "the intro picture did not come"
press $A
settle_on 3-menu menu_shows 3-menu
menu_shows 3-menu || fail "A did not open the menu"
echo "screen 3: the menu, opened by A"

# 3. Down twice on the D-pad: Guestbook, with Run; A starts it and the menu stays.
hat_down
hat_down
settle_on 4-guestbook entry_shows Run 4-guestbook
entry_shows Run 4-guestbook || fail "the D-pad did not select Guestbook"
echo "screen 3: Guestbook selected by the D-pad"
press $A
wait_for 10 test -s moonweir-guestbook.log || fail "A did not start Guestbook"
echo "  Guestbook wrote: $(tail -n1 moonweir-guestbook.log)"
kill -0 "$menu" || fail "the menu closed after a start at once"

# 4. The stick pushed down once: Good Night. Unplugged and plugged in again, B closes the menu.
send axis 1 30000; send hold 80; send axis 1 0
# The band of the selected name shows another name once the glide has settled.
band_changed() { # shot
  entry_shows Run "$1" || return 1
  convert "$shots/4-guestbook.png" -crop "535x45+$((ox + 54))+$((oy + 170))" +repage "$work/band-before.png"
  convert "$shots/$1.png" -crop "535x45+$((ox + 54))+$((oy + 170))" +repage "$work/band-now.png"
  [ "$(compare -metric AE "$work/band-before.png" "$work/band-now.png" null: 2>&1 || true)" -gt 200 ]
}
settle_on 5-goodnight band_changed 5-goodnight
band_changed 5-goodnight || fail "the stick did not move the selection"
echo "screen 3: the next entry selected by the stick"
send unplug
send plug
send button $B 1 # the menu ends on the press
expect_menu_closed "B did not close the menu" "B closed the menu"
echo "PASS in $(($(date +%s) - start)) s"
