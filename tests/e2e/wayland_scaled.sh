#!/usr/bin/env bash
# The menu on a Wayland output with scale 2 (under with-sway.sh --scale 2 3840x2160: 1920 x 1080
# logical), judged by grim screenshots at the output's device pixels: the window
# draws device pixels, so the picture is enlarged 4 x in exact 4 x 4 squares of device pixels with
# black around it, the intro picture pixel for pixel; a click (the compositor's logical place) opens
# the menu; SDL's renderer (its OpenGL ES library) is never loaded: the pixels go in the program's
# own shared-memory buffers.
# Usage: wayland_scaled.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE
set -euo pipefail
program=$(readlink -f "$1")
make_demo=$2
cache=$3
here=$(dirname "$(readlink -f "$0")")
source "$here/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
source "$here/lib/wayland_common.sh"
f=4
screen_size="3840 2160"
ox=$(((3840 - 2560) / 2)) oy=$(((2160 - 1920) / 2))

SDL_AUDIODRIVER=dummy "$program" >"$work/out.log" 2>&1 &
menu=$!
wait_for 10 has_window Moonweir || fail "no window titled Moonweir"
# The pointer in the compositor's logical points: half the device pixels.
pointer_to $((3840 / 2 - 1)) $((2160 / 8))

# The day's video plays first; its end brings the intro picture.
intro_up() { shot intro && intro_shows intro; }
wait_for "$(scaled 30)" intro_up || fail "the intro picture did not come"
[ "$(identify -format '%w %h' "$shots/intro.ppm")" = "$screen_size" ] || fail "the screenshot is not of the output's device pixels"
shot=intro; expect_squares intro; expect_black_border; expect_is_bitmap intro intro.bmp
echo "the intro: intro.bmp pixel for pixel in exact 4 x 4 squares of device pixels"

read -r x y <<<"$(at 20 20)"
click_at $((x / 2)) $((y / 2))
pointer_to $((3840 / 2 - 1)) $((2160 / 8))
settle menu menu_up menu || fail "the menu did not come after a click on the intro picture"
shot=menu; expect_squares menu; expect_black_border
echo "the menu: a click at the compositor's place opened it, in exact 4 x 4 squares"

gles=$(grep -E '/libGLESv[12]' "/proc/$menu/maps" | awk '{ print $6 }' | sort -u || true)
[ -z "$gles" ] || fail "SDL's renderer was loaded: $gles"
grep -q 'memfd:window-pixels' "/proc/$menu/maps" || fail "no shared-memory buffers of the program's own are mapped"
echo "no OpenGL ES renderer; the program's own shared-memory buffers are mapped"
kill -TERM "$menu"; wait_end "$menu" "SIGTERM did not end the menu"; menu=""
[ "$rc" -eq 0 ] || fail "the menu ended with $rc"
echo PASS
