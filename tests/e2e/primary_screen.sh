#!/usr/bin/env bash
# The menu on a desktop of two monitors of different sizes (Xvfb with Xinerama: the primary one
# 800 x 600, the other 1024 x 768, the desktop as large as the larger): the window covers exactly
# the primary screen, not the whole desktop, the area is centred on it, and a message box is
# centred on it too.
# Usage (under with-xvfb.sh "+xinerama -screen 0 800x600x24 -screen 1 1024x768x24"):
#   primary_screen.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE
program=$(readlink -f "$1")
make_demo=$2
cache=$3
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
desktop=$(xwininfo -root | awk '/-geometry/ {print $2}')
[ "$desktop" = "1024x768+0+0" ] || fail "the desktop is $desktop, not the two monitors' 1024x768"
# The intro picture in 24 bits: when the video ends, its boxes come above the window.
convert -size 64x48 xc:'#336699' -type TrueColor BMP3:WH_Data/intro.bmp

"$program" >"$work/out.log" 2>&1 &
menu=$!
wait_for_window "the start"
main=$window
geometry_of() { xwininfo -id "$1" | awk '/-geometry/ {print $2}'; }
on_primary() { [ "$(geometry_of "$main")" = "800x600+0+0" ]; }
wait_for 10 on_primary || true # the line below says where it is
geometry=$(geometry_of "$main")
[ "$geometry" = "800x600+0+0" ] || fail "the window is at $geometry, not on the primary screen's 800x600+0+0"
echo "  the window: $geometry"
# The area: black round it on the primary screen, the video's picture inside; nothing beyond.
video_shows() { [ "$(mean_brightness "$1" 80 60 640 480)" -gt 30 ]; }
settle video video_shows video || true # the lines below say what is wrong
for p in "79 300" "720 300" "400 59" "400 540"; do
  [ "$(rgb video $p)" = "0 0 0" ] || fail "($p) is not black: the area is not centred on the primary screen"
done
mean=$(mean_brightness video 80 60 640 480)
[ "$mean" -gt 30 ] || fail "the area at (80, 60) is dark (mean $mean of 1000)"
echo "  the area: centred at (80, 60), mean brightness $mean of 1000"

# The box after the video: centred on the primary screen.
wait_for_window "after the video" "$(basename "$program")"
box=$window
box_place() { xwininfo -id "$box" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'; }
box_centred() {
  local x y w h
  read -r x y w h < <(box_place)
  local dx=$((x + w / 2 - 400)) dy=$((y + h / 2 - 300))
  [ "$dx" -ge -1 ] && [ "$dx" -le 1 ] && [ "$dy" -ge -1 ] && [ "$dy" -le 1 ]
}
wait_for 10 box_centred || true # the line below says where it is
read -r x y w h < <(box_place)
box_centred || fail "the box (${w}x${h} at $x,$y) is not centred on the primary screen"
echo "  the box: ${w}x${h} at $x,$y, centred on the primary screen"
kill -TERM "$menu"
wait "$menu" || fail "the program ended with status $?"
menu=""
echo "PASS: the window and the box are on the primary screen"
