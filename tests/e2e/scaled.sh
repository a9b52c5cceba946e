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
source "$(dirname "$(readlink -f "$0")")/prologue.sh"
use_demo_copy "$cache" "$make_demo"
read -r W H < <(xdpyinfo 2>/dev/null | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
aw=$((640 * f)); ah=$((480 * f))

# The area of a screenshot brought back to 640 x 480 by taking one pixel of each square.
area_of() { convert "$shots/$1.png" -crop "${aw}x${ah}+$ox+$oy" +repage "$work/$1-crop.png"
  convert "$work/$1-crop.png" -sample 640x480 "$work/$1-area.png"; }
# Every square of the area is of one colour: sampled down and up again, the area is unchanged.
expect_squares() {
  area_of "$1"
  convert "$work/$1-area.png" -sample "${aw}x${ah}" "$work/$1-up.png"
  local differ; differ=$(compare -metric AE "$work/$1-crop.png" "$work/$1-up.png" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "$1: $differ pixels of the area are not in whole ${f} x ${f} squares"
}
expect_black_border() {
  [ "$windowed" = 1 ] && return 0
  for p in "0 0" "$((W - 1)) $((H - 1))" "$((ox - 1)) $((oy + ah / 2))" "$((ox + aw)) $((oy + ah / 2))"; do
    set -- $p
    [ "$1" -ge 0 ] && [ "$1" -lt "$W" ] || continue
    local c; c=$(rgb "$shot" "$1" "$2")
    [ "$c" = "0 0 0" ] || fail "$shot: ($1,$2) is $c, not black"
  done
}
# The area pixel (x, y) of the last screenshot is the bitmap's pixel there.
expect_is_bitmap() { # shot bmp
  local differ; differ=$(compare -metric AE "$work/$1-area.png" "WH_Data/$2" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "$1: the area is not $2 pixel for pixel ($differ differ)"
}
# The button at area (x, y) shows frame n of its strip, every pixel a square.
button_frame_is() { # shot strip x y n
  local fw h; fw=$(( $(identify -format '%w' "WH_Data/$2.bmp") / 3 )); h=$(identify -format '%h' "WH_Data/$2.bmp")
  convert "WH_Data/$2.bmp" -crop "${fw}x${h}+$((fw * $5))+0" +repage "$work/want.png"
  convert "$shots/$1.png" -crop "$((fw * f))x$((h * f))+$((ox + f * $3))+$((oy + f * $4))" +repage -sample "${fw}x${h}" "$work/seen.png"
  [ "$(compare -metric AE "$work/want.png" "$work/seen.png" null: 2>&1 || true)" = 0 ]
}
# Screen position of an area point (its square's middle).
at() { echo "$((ox + f * $1 + f / 2)) $((oy + f * $2 + f / 2))"; }
intro_shows() { area_of intro; local c; c=$(convert "$work/intro-area.png" -format "%[fx:int(255*p{320,170}.r)]" info:); [ "$c" -gt 200 ]; }
red_row() { # shot: red pixels in the middle band of the list
  convert "$shots/$1.png" -crop "$((535 * f))x$((45 * f))+$((ox + f * 54))+$((oy + f * 170))" +repage -depth 8 rgb:- |
    od -An -v -tu1 -w3 | awk '{ if ($1 > 170 && $2 < 90 && $3 < 90) n++ } END { print n + 0 }'
}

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
settle video video_shows || fail "the video's picture did not come"
shot=video; expect_squares video; expect_black_border
echo "screen 1 (video): whole ${f} x ${f} squares"

# 2. The intro picture: pixel (x, y) of intro.bmp at the origin plus factor times (x, y).
settle intro intro_shows || fail "the intro picture did not come"
shot=intro; expect_squares intro; expect_black_border; expect_is_bitmap intro intro.bmp
echo "screen 2 (intro): intro.bmp pixel for pixel in squares"

# 3. The click on the intro picture (near its corner) opens the menu.
xdotool mousemove $(at 20 20) click 1 mousemove 0 0
menu_up() { [ "$(red_row menu)" -ge $((100 * f * f)) ] && button_frame_is menu Install 254 305 0; }
settle menu menu_up || fail "the menu did not come with the selected caption and Install"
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
timeout 10 tail --pid="$menu" -f /dev/null || fail "the menu did not close on Quit"
wait "$menu" || rc=$?
menu=""
[ "$rc" -eq 0 ] || fail "the menu ended with $rc"
echo "PASS in $(($(date +%s) - start)) s"
