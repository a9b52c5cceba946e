#!/usr/bin/env bash
# The real program on the demo content driven by a touch screen alone, from the intro picture to a
# started entry and the menu's end: finger events put into SDL's queue by the helper loaded into
# the program, as a touch screen's driver would. A tap ends the intro picture, a swipe up over the
# list selects the entry two rows on, a tap on Run starts it and leaves Run unlit, a tap on Quit
# closes the menu. The pointer never moves.
# Usage (under with-xvfb.sh 800x600): touch.sh vestibule input_helper.so make-demo.sh DEMO_CACHE
program=$(readlink -f "$1")
helper=$(readlink -f "$2")
make_demo=$3
cache=$4
e2e=$(dirname "$(readlink -f "$0")")
source "$e2e/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
source "$e2e/lib/menu_probes.sh"
source "$e2e/lib/input_helper.sh"

# The middle of a button whose strip's frames are side by side, at its corner in the area.
middle_of() { # strip x y: "X Y" on the screen
  local w h
  w=$(( $(identify -format '%w' "WH_Data/$1.bmp") / 3 ))
  h=$(identify -format '%h' "WH_Data/$1.bmp")
  echo "$((ox + $2 + w / 2)) $((oy + $3 + h / 2))"
}

start=$(date +%s)
start_with_helper "$program"
wait_for 10 xdotool search --name '^Moonweir$' >/dev/null || fail "no window"
xdotool mousemove 2 2
before=$(pointer)
send size 800 600

# 1. The intro picture (after the video): a tap where Install will be opens the menu, Install unlit.
wait_for 20 screen_is_intro || fail "the intro picture did not come"
send tap $(middle_of Install 254 305)
settle_on 3-menu menu_shows 3-menu
menu_shows 3-menu || fail "the tap did not open the menu (or left Install lit)"
echo "screen 3: the menu, opened by a tap"

# 2. A slow swipe up by 100 pixels over the list: two rows on, Guestbook with Run.
send swipe $((ox + 300)) $((oy + 240)) $((oy + 140)) 10 40
settle_on 4-guestbook entry_shows Run 4-guestbook
entry_shows Run 4-guestbook || fail "the swipe did not select Guestbook"
echo "screen 3: Guestbook selected by a swipe"

# 3. A tap on Run starts it; Run is not left lit.
send tap $(middle_of Run 254 305)
wait_for 10 test -s moonweir-guestbook.log || fail "the tap on Run did not start Guestbook"
echo "  Guestbook wrote: $(tail -n1 moonweir-guestbook.log)"
settle_on 5-after-run entry_shows Run 5-after-run
entry_shows Run 5-after-run || fail "Run was left lit after the tap"
kill -0 "$menu" || fail "the menu closed after a start at once"

# 4. A tap on Quit closes the menu.
send tap $(middle_of Quit 548 363)
expect_menu_closed "the tap on Quit did not close the menu" "Quit closed the menu"
echo "PASS in $(($(date +%s) - start)) s"
