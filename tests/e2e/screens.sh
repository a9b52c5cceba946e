#!/usr/bin/env bash
# The real program on the demo content, from its start to a launched program, checked by screenshots
# of each screen (black border, picture in the middle, the title's colour, the red selected name, the
# info text, the right button) and by the files the launched programs write.
# Usage (under with-xvfb.sh 800x600): screens.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE
# DEMO_CACHE keeps the generated demo between runs; each run works on a copy of it.
# With VESTIBULE_SCREENSHOTS=/some/folder the screenshots are kept there.
program=$(readlink -f "$1")
make_demo=$2
cache=$3
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
source "$(dirname "$(readlink -f "$0")")/lib/menu_probes.sh"

start=$(date +%s)
"$program" >"$work/out.log" 2>&1 &
menu=$!
wait_for_window "the start"
# Keep the pointer off the pictures: started programs put their windows in the middle.
xdotool mousemove 2 2

# 1. The video plays in the middle of the black screen. (Each `settle` waits for what the screen
# should show; when it never comes, the expectations after it on the last screenshot say what is wrong.)
settle 1-video picture_in_border 1-video || true
echo "screen 1: the video"
expect_border 1-video
expect_picture 1-video

# 2. Its end leads to the intro picture.
wait_for 15 screen_is_intro || fail "the intro picture did not come"
shot 2-intro
echo "screen 2: the intro picture"
expect_border 2-intro
expect_picture 2-intro

# 3. A click opens the menu: the title, the first entry (a caption) in red, its info, Install.
xdotool mousemove 400 300 click 1 mousemove 2 2
settle 3-menu menu_shows 3-menu || true
echo "screen 3: the menu"
expect_border 3-menu
expect_picture 3-menu
expect_at_least "title pixels in its colour" "$(title_pixels 3-menu)" 200
expect_at_least "red pixels of the selected name" "$(red_pixels 3-menu)" 100
expect_button 3-menu Install

# 4. The letter G: Guestbook, a program started at once with the Run button; Enter starts it.
# (One key, one long glide: the info pane follows a paint that comes more than 250 ms after the
# choice, and a glide cut short by a second key on a slow machine may end before that.)
xdotool key g
settle 4-guestbook entry_shows Run 4-guestbook || true
echo "screen 3: Guestbook selected"
expect_at_least "red pixels of the selected name" "$(red_pixels 4-guestbook)" 100
expect_at_least "dark pixels of the info text" "$(dark_info_pixels 4-guestbook)" 300
expect_button 4-guestbook Run
xdotool key Return
wait_for 10 test -s moonweir-guestbook.log || fail "Guestbook did not run"
echo "  Guestbook wrote: $(tail -n1 moonweir-guestbook.log)"
kill -0 "$menu" || fail "the menu closed after a start at once"

# 5. The letter S: Star Pack Setup, started after the menu has closed, with the Install button.
xdotool mousemove 2 2
xdotool key s
settle 5-starpack entry_shows Install 5-starpack || true
echo "screen 3: Star Pack Setup selected"
expect_at_least "dark pixels of the info text" "$(dark_info_pixels 5-starpack)" 300
expect_button 5-starpack Install
[ ! -e StarPack ] || fail "Star Pack installed before it was chosen"
xdotool key Return
rc=0
wait_for 10 process_ended "$menu" || fail "the menu did not close"
wait "$menu" || rc=$?
menu=""
[ "$rc" -eq 0 ] || fail "the menu ended with $rc"
wait_for 10 test -f StarPack/Vega.txt || fail "Star Pack Setup did not run after the menu closed"
echo "  after the menu closed, Star Pack Setup wrote: $(ls StarPack | tr '\n' ' ')"

if [ -n "${VESTIBULE_SCREENSHOTS:-}" ]; then
  mkdir -p "$VESTIBULE_SCREENSHOTS"
  rm -f "$shots/probe.png"
  cp "$shots"/*.png "$VESTIBULE_SCREENSHOTS/"
  echo "screenshots kept in $VESTIBULE_SCREENSHOTS"
fi
echo "PASS in $(($(date +%s) - start)) s"
