#!/usr/bin/env bash
# The menu on a desktop of two monitors of different sizes (Xvfb with Xinerama: the primary one
# 800 x 600, the other 1024 x 768, the desktop as large as the larger): the window covers exactly
# the primary screen, not the whole desktop, the area is centred on it, and a message box is
# centred on it too.
# Usage (under with-xvfb.sh "+xinerama -screen 0 800x600x24 -screen 1 1024x768x24"):
#   primary_screen.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE
set -euo pipefail
program=$(readlink -f "$1")
make_demo=$2
cache=$3
source "$(dirname "$(readlink -f "$0")")/menu_work.sh"
mkdir -p "$work/shots"
shots="$work/shots"
desktop=$(xwininfo -root | awk '/-geometry/ {print $2}')
[ "$desktop" = "1024x768+0+0" ] || fail "the desktop is $desktop, not the two monitors' 1024x768"
# The intro picture in 24 bits: when the video ends, its boxes come above the window.
convert -size 64x48 xc:'#336699' -type TrueColor BMP3:WH_Data/intro.bmp

"$program" >"$work/out.log" 2>&1 &
menu=$!
limit=$(($(date +%s) + 10))
until main=$(xdotool search --onlyvisible --name '^Moonweir$' 2>/dev/null | head -n1) && [ -n "$main" ]; do
  [ "$(date +%s)" -le "$limit" ] || fail "the window did not come"
  sleep 0.05
done
sleep 0.5
geometry=$(xwininfo -id "$main" | awk '/-geometry/ {print $2}')
[ "$geometry" = "800x600+0+0" ] || fail "the window is at $geometry, not on the primary screen's 800x600+0+0"
echo "  the window: $geometry"
# The area: black round it on the primary screen, the video's picture inside; nothing beyond.
import -window root "$shots/video.png"
rgb() { convert "$shots/$1.png" -format "%[fx:int(255*p{$2,$3}.r+.5)] %[fx:int(255*p{$2,$3}.g+.5)] %[fx:int(255*p{$2,$3}.b+.5)]" info:; }
for p in "79 300" "720 300" "400 59" "400 540"; do
  [ "$(rgb video $p)" = "0 0 0" ] || fail "($p) is not black: the area is not centred on the primary screen"
done
mean=$(convert "$shots/video.png" -crop "640x480+80+60" +repage -format '%[fx:int(1000*mean)]' info:)
[ "$mean" -gt 30 ] || fail "the area at (80, 60) is dark (mean $mean of 1000)"
echo "  the area: centred at (80, 60), mean brightness $mean of 1000"

# The box after the video: centred on the primary screen.
limit=$(($(date +%s) + 10))
until box=$(xdotool search --onlyvisible --name "^$(basename "$program")\$" 2>/dev/null | head -n1) && [ -n "$box" ]; do
  [ "$(date +%s)" -le "$limit" ] || fail "the box did not come"
  sleep 0.05
done
sleep 0.3
read -r x y w h < <(xwininfo -id "$box" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
cx=$((x + w / 2)); cy=$((y + h / 2))
[ $((cx - 400)) -ge -1 ] && [ $((cx - 400)) -le 1 ] && [ $((cy - 300)) -ge -1 ] && [ $((cy - 300)) -le 1 ] ||
  fail "the box (${w}x${h} at $x,$y) is not centred on the primary screen"
echo "  the box: ${w}x${h} at $x,$y, centred on the primary screen"
kill -TERM "$menu"
wait "$menu" || fail "the program ended with status $?"
menu=""
echo "PASS: the window and the box are on the primary screen"
