#!/usr/bin/env bash
# The menu among other windows of a Wayland desktop (under with-sway.sh 1920x1080), judged by the
# compositor's window list and grim screenshots:
# - one copy at a time: a second start while the first shows its video, and one on the menu, end
#   at once with status 0, silently, without a window of their own;
# - SIGTERM ends the menu with status 0 and its window goes;
# - --window: a normal toplevel of 640 x 480 times the factor (not full screen, floated by the
#   tiling compositor as a window of a fixed size), its picture in whole squares;
# - the toolkit's message box (a missing infobck.bmp) is a transient of the menu's fullscreen
#   window: on screen over it, centred on the output, ended by Return; then the menu shows.
# Usage: with-sway.sh 1920x1080 wayland_desktop.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE
set -euo pipefail
program=$(readlink -f "$1")
make_demo=$2
cache=$3
here=$(dirname "$(readlink -f "$0")")
source "$here/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
source "$here/lib/wayland_common.sh"
f=2
screen_size="1920 1080"
ox=$(((1920 - 1280) / 2)) oy=$(((1080 - 960) / 2))
export SDL_AUDIODRIVER=dummy
start=$(date +%s)

# A second copy ends at once: 0, nothing said, no window made.
expect_second_copy_ends() { # when
  local t0 took rc2=0
  t0=$(date +%s%N)
  timeout 10 "$program" >"$work/second.log" 2>&1 || rc2=$?
  took=$((($(date +%s%N) - t0) / 1000000))
  [ "$rc2" -eq 0 ] || fail "$1: the second copy ended with $rc2"
  [ ! -s "$work/second.log" ] || fail "$1: the second copy said: $(cat "$work/second.log")"
  [ "$(window_count Moonweir)" -eq 1 ] || fail "$1: $(window_count Moonweir) windows titled Moonweir"
  kill -0 "$menu" || fail "$1: the first copy ended"
  echo "  $1: a second copy ended at once ($took ms), the first runs on"
}

# 1. The first start of the day shows the video; a second copy started meanwhile ends.
rm -f "$VESTIBULE_REGISTRY"
"$program" >"$work/out.log" 2>&1 &
menu=$!
wait_for 10 has_window Moonweir || fail "no window titled Moonweir"
park_pointer
video_shows() { [ "$(rgb "$1" 0 0)" = "0 0 0" ] && [ "$(rgb "$1" "$((ox + 10))" "$((oy + 10))")" != "0 0 0" ]; }
settle video video_shows video || fail "the video did not show"
intro_shows video && fail "the intro picture came before the check of the second copy could run"
expect_second_copy_ends "during the video"
settle intro intro_shows intro || fail "the intro picture did not come"
expect_second_copy_ends "on the intro picture"

# 2. SIGTERM ends it as Escape does; its window goes.
kill -TERM "$menu"
wait_end "$menu" "SIGTERM did not end the menu"
menu=""
[ "$rc" -eq 0 ] || fail "after SIGTERM the menu ended with $rc"
wait_for 5 bash -c "[ \"\$(swaymsg -t get_tree | grep -c '\"name\": \"Moonweir\"')\" -eq 0 ]" || fail "the window stayed after SIGTERM"
echo "SIGTERM: status 0, the window gone"

# 3. In a window of its own: 1280 x 960, not full screen, the picture in squares.
"$program" --window >"$work/out.log" 2>&1 &
menu=$!
wait_for 10 has_window Moonweir || fail "no window titled Moonweir (--window)"
window=$(windows_titled Moonweir | head -n1)
# The picture's place: the container's corner plus where the window sits in it (below its frame).
read -r wx wy ww wh fs kind < <(jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height) \(.fullscreen_mode) \(.type)"' <<<"$window")
[ "$fs" = 0 ] || fail "--window: the window is full screen"
[ "$ww" = 1280 ] && [ "$wh" = 960 ] || fail "--window: the window is ${ww}x${wh}, not 1280x960"
# A window of a fixed size: the tiling compositor floats it instead of stretching it over a tile.
[ "$kind" = floating_con ] || fail "--window: the compositor tiled the window ($kind)"
ox=$wx oy=$wy
settle window intro_shows window || fail "--window: the intro picture did not come"
expect_squares window; area_of window; expect_is_bitmap window intro.bmp
echo "--window: a floating ${ww}x${wh} toplevel at ($wx, $wy), intro.bmp in 2 x 2 squares"
kill -TERM "$menu"; wait_end "$menu" "SIGTERM did not end the menu (--window)"; menu=""
# 4. Without infobck.bmp the menu says so in the toolkit's box, a transient of its window. (It runs
# last: SDL 2.26 crashes when it starts while the compositor has no current keyboard, as after
# wtype's keyboard went away; here the program is up before wtype types.)
mv WH_Data/infobck.bmp "$work/infobck.bmp"
"$program" >"$work/out.log" 2>&1 &
menu=$!
wait_for 10 has_window Moonweir || fail "no window titled Moonweir (box run)"
settle intro2 intro_shows intro2 || fail "the intro picture did not come (box run)"
click_at $(at 20 20); park_pointer
title=$(basename "$program")
wait_for 10 has_window "$title" || fail "no message box came"
box=$(windows_titled "$title" | head -n1)
read -r bx by bw bh < <(jq -r '"\(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"' <<<"$box")
cx=$((bx + bw / 2)) cy=$((by + bh / 2))
[ "$cx" -ge 958 ] && [ "$cx" -le 962 ] && [ "$cy" -ge 520 ] && [ "$cy" -le 560 ] ||
  fail "the box is not centred on the output: ${bw}x${bh} at ($bx, $by)"
pixels_in_box() { # shot "r g b"
  convert "$shots/$1.ppm" -crop "${bw}x${bh}+$bx+$by" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk -v c="$2" '{ if ($1 " " $2 " " $3 == c) n++ } END { print n + 0 }'
}
box_shown() { [ "$(pixels_in_box "$1" "240 240 240")" -gt 3000 ] && [ "$(pixels_in_box "$1" "0 120 215")" -gt 100 ]; }
settle box box_shown box || fail "the box is not on screen over the menu's window (its strip and OK button)"
[ "$(jq -r .fullscreen_mode <<<"$(windows_titled Moonweir | head -n1)")" = 1 ] || fail "the menu's window left full screen"
echo "the box: ${bw}x${bh} at ($bx, $by), centred over the fullscreen window, on screen"
wtype -s 300 -k Return
wait_for 5 bash -c "! swaymsg -t get_tree | grep -q '\"name\": \"$title\"'" || fail "Return did not end the box"
settle menu menu_up menu || fail "after the box the menu did not come"
echo "  Return ended it; the menu shows"
kill -TERM "$menu"; wait_end "$menu" "SIGTERM did not end the menu (box run)"; menu=""
mv "$work/infobck.bmp" WH_Data/infobck.bmp

echo "PASS in $(($(date +%s) - start)) s"
