#!/usr/bin/env bash
# The menu as a native Wayland client on a 1920 x 1080 output (under with-sway.sh), judged by grim
# screenshots: a fullscreen toplevel on the output; every screen enlarged 2 x in whole squares,
# black around it; the intro picture pixel for pixel; a click opens the menu; the music starts on
# it; a click on a row selects it, the keypad without NumLock moves the selection, a hover shows
# Install's hot frame, a letter jumps; with NumLock on (turned on before, as the compositor tells it)
# the keypad's 8 is a digit, not Up, so Return starts the entry chosen before; a press on Quit
# shows it pressed and its release ends the menu with status 0.
# Usage: wayland_menu.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE path/to/virtual_input
set -euo pipefail
program=$(readlink -f "$1")
make_demo=$2
cache=$3
input=$(readlink -f "$4")
here=$(dirname "$(readlink -f "$0")")
source "$here/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
source "$here/lib/wayland_common.sh"
f=2
screen_size="1920 1080"
ox=$(((1920 - 1280) / 2)) oy=$(((1080 - 960) / 2))

start=$(date +%s)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/played.raw" "$program" >"$work/out.log" 2>&1 &
menu=$!
wait_for 10 has_window Moonweir || fail "no window titled Moonweir"
park_pointer
window=$(windows_titled Moonweir | head -n1)
jq -e '.fullscreen_mode == 1 and .rect.width == 1920 and .rect.height == 1080' <<<"$window" >/dev/null ||
  fail "the window is not full screen on the output: $(jq -c '{fullscreen_mode, rect}' <<<"$window")"
echo "the window: a fullscreen toplevel of $(jq -r '"\(.rect.width) x \(.rect.height)"' <<<"$window"), app_id $(jq -r .app_id <<<"$window")"

# 1. The video, enlarged: the screen black at its corner, the area not.
video_shows() {
  [ "$(rgb "$1" 0 0)" = "0 0 0" ] &&
    [ "$(convert "$shots/$1.ppm" -crop 1280x960+320+60 +repage -format '%[fx:int(1000*mean)]' info:)" -gt 30 ]
}
settle video video_shows video || fail "the video did not show"
shot=video; expect_squares video; expect_black_border
echo "screen 1 (video): whole 2 x 2 squares"

# 2. The intro picture: pixel (x, y) of intro.bmp at the origin plus 2 (x, y).
settle intro intro_shows intro || fail "the intro picture did not come"
shot=intro; expect_squares intro; expect_black_border; expect_is_bitmap intro intro.bmp
echo "screen 2 (intro): intro.bmp pixel for pixel in squares"

# 3. A click on the intro picture opens the menu; the music starts.
click_at $(at 20 20); park_pointer
settle menu menu_up menu || fail "the menu did not come with the selected caption and Install"
shot=menu; expect_squares menu; expect_black_border
echo "screen 3 (menu): the caption selected, Install shown"
sox WH_Data/music.wav -t raw "$work/music.raw"
# A piece of the music as the device gets it (the file's own format) turns up in what was played.
piece=$(dd if="$work/music.raw" bs=4096 skip=8 count=1 2>/dev/null | od -An -v -tx1 | tr -d ' \n')
music_played() { od -An -v -tx1 "$work/played.raw" | tr -d ' \n' | grep -qF "$piece"; }
wait_for 10 music_played || fail "the music did not play on the menu"
echo "  the music plays"

# 4. A click on the row under the middle band selects the entry below: Hello Moonweir, a Run entry.
click_at $(at 300 236); park_pointer
settle row button_frame_is row Run 254 305 0 || fail "the row click did not select the entry below (no Run button)"
echo "  a click on the list's lower row: Hello Moonweir selected, Run shown"

# 5. The keypad's 1 without NumLock is End: the last entry, an Install entry; a hover on Install
# shows its hot frame.
"$input" keys KP_1
settle kp1 button_frame_is kp1 Install 254 305 0 || fail "the keypad's 1 without NumLock was not End (no Install button)"
echo "  keypad 1 without NumLock: End, Remove Star Pack selected, Install shown"
pointer_to $(at 336 333)
settle hover button_frame_is hover Install 254 305 1 60 || fail "the hover on Install does not show its hot frame"
park_pointer
echo "  a hover on Install: its hot frame"

# 6. The letter G (wtype) jumps to Guestbook, a Run entry.
wtype -s 300 g
settle letter button_frame_is letter Run 254 305 0 || fail "the letter G did not bring Run"
echo "  the letter G: Guestbook selected, Run shown"

# 7. With NumLock on, the keypad's 8 is a digit the list ignores, so Return starts Guestbook (Up
# would have chosen Hello Moonweir).
"$input" keys --numlock KP_8 Return
wait_for 10 test -s moonweir-guestbook.log || fail "Guestbook did not run: the keypad's 8 with NumLock moved the selection"
echo "  keypad 8 with NumLock: a digit; Return started Guestbook"
kill -0 "$menu" || fail "the menu closed after a start at once"

# 8. A press on Quit shows it pressed; the release ends the menu.
pointer_to $(at 630 391)
swaymsg -q seat - cursor press button1
settle press button_frame_is press Quit 548 363 2 60 || fail "the press on Quit does not show its pressed frame"
echo "  a press on Quit: its pressed frame"
swaymsg -q seat - cursor release button1
wait_end "$menu" "the menu did not close on Quit"
menu=""
[ "$rc" -eq 0 ] || fail "the menu ended with $rc"
echo "PASS in $(($(date +%s) - start)) s"
