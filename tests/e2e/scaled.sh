#!/usr/bin/env bash
# The real program enlarged on a large screen, checked by screenshots: on every screen each pixel of
# the 640 x 480 area is a factor x factor square at the area's origin plus factor times its place,
# black around it; the intro click, a click on a list row, a hover on Install and a press on Quit
# land where the enlarged picture shows them.
# Usage (under with-xvfb.sh WxH): scaled.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE FACTOR [options...]
# With --window among the options the area is the window (movable, framed, exactly the area's size
# times the factor); the test moves it first and runs the screens where it went.
program=$(readlink -f "$1")
make_demo=$2
cache=$3
f=$4
shift 4
options=("$@")
windowed=0
for o in "${options[@]}"; do [ "$o" = --window ] && windowed=1; done
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
read -r W H < <(xdpyinfo 2>/dev/null | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
aw=$((640 * f)); ah=$((480 * f))

screen_size="$W $H"
source "$(dirname "$(readlink -f "$0")")/lib/enlarged_area.sh"

start=$(date +%s)
"$program" "${options[@]}" >"$work/out.log" 2>&1 &
menu=$!
wait_for_window "the start"
id=$window
xdotool mousemove 0 0
info=$(xwininfo -id "$id")
ww=$(awk '/Width:/ { print $2 }' <<<"$info"); wh=$(awk '/Height:/ { print $2 }' <<<"$info")
grep -q "Override Redirect State: no" <<<"$info" || fail "the window is override-redirect"
if [ "$windowed" = 1 ]; then
  [ "$ww" = "$aw" ] && [ "$wh" = "$ah" ] || fail "the window is ${ww}x${wh}, not ${aw}x${ah}"
  # (Whether it asks for a frame can't be seen here: without a window manager SDL sets no hints; the
  # in-process tests check that the window is made framed.)
  echo "the window: ${ww}x${wh}, not override-redirect"
  xdotool windowmove "$id" 37 23
  wait_for 5 bash -c "xwininfo -id $id | grep -q 'Absolute upper-left X:  37'" || fail "the window did not move"
  ox=37; oy=23
  echo "  moved to (37, 23)"
else
  [ "$ww" = "$W" ] && [ "$wh" = "$H" ] || fail "the window is ${ww}x${wh}, not the screen's ${W}x${H}"
  ox=$(((W - aw) / 2)); oy=$(((H - ah) / 2))
fi
echo "screen ${W}x${H}, factor $f, the area at ($ox, $oy)"

# 1. The video, enlarged, once its picture is on the screen.
video_shows() { [ "$(mean_brightness "$1" $ox $oy $aw $ah)" -gt 30 ]; }
settle video video_shows video || fail "the video's picture did not come"
shot=video; expect_squares video; expect_black_border
echo "screen 1 (video): whole ${f} x ${f} squares"

# 2. The intro picture: pixel (x, y) of intro.bmp at the origin plus factor times (x, y).
settle intro intro_shows intro || fail "the intro picture did not come"
shot=intro; expect_squares intro; expect_black_border; expect_is_bitmap intro intro.bmp
echo "screen 2 (intro): intro.bmp pixel for pixel in squares"

# 3. The click on the intro picture (near its corner) opens the menu.
xdotool mousemove $(at 20 20) click 1 mousemove 0 0
menu_up() { [ "$(red_row menu)" -ge $((100 * f * f)) ] && button_frame_is menu Install 254 305 0; }
settle menu menu_up menu || fail "the menu did not come with the selected caption and Install"
shot=menu; expect_squares menu; expect_black_border
echo "screen 3 (menu): the caption selected, Install shown"

# 4. A click on the row under the middle band selects the next entry: a Run entry.
xdotool mousemove $(at 300 236) click 1 mousemove 0 0
settle row button_frame_is row Run 254 305 0 || fail "the row click did not select the entry below (no Run button)"
echo "  a click on the list's lower row: Hello Moonweir selected, Run shown"

# 5. The letter S selects Star Pack Setup (an Install entry); a hover on Install shows its hot frame.
xdotool key s
settle menu2 button_frame_is menu2 Install 254 305 0 || fail "the letter S did not bring Install"
xdotool mousemove $(at 270 315)
settle hover button_frame_is hover Install 254 305 1 || fail "the hover on Install does not show its second frame"
shot=hover; expect_squares hover
echo "  a hover on Install: its hot frame"

# 6. A press on Quit shows it pressed; the release ends the menu.
xdotool mousemove $(at 560 370) mousedown 1
settle press button_frame_is press Quit 548 363 2 || fail "the press on Quit does not show its pressed frame"
echo "  a press on Quit: its pressed frame"
xdotool mouseup 1
rc=0
wait_for 10 process_ended "$menu" || fail "the menu did not close on Quit"
wait "$menu" || rc=$?
menu=""
[ "$rc" -eq 0 ] || fail "the menu ended with $rc"
echo "PASS in $(($(date +%s) - start)) s"
