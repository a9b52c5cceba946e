#!/usr/bin/env bash
# The menu in a kiosk compositor (cage, headless, no XWayland): its one window fills the output
# (1280 x 720: 1 x) with the picture in its middle, black around it; after SIGTERM, status 0. cage runs as nobody when
# started as root (it refuses root), with a private runtime folder; a placeholder child keeps it up
# while the program, started beside it, connects.
# Usage: wayland_kiosk.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE
set -euo pipefail
program=$(readlink -f "$1")
make_demo=$2
cache=$3
here=$(dirname "$(readlink -f "$0")")
source "$here/menu_work.sh"
runtime=$(mktemp -d /tmp/vestibule-cage-XXXXXX)
chmod 700 "$runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then chown nobody: "$runtime"; as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --); fi
env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman "${as_user[@]}" cage -- sleep 600 >"$runtime/cage.log" 2>&1 &
cage=$!
trap 'kill "$cage" 2>/dev/null; [ -n "$menu" ] && kill "$menu" 2>/dev/null; wait "$cage" 2>/dev/null; rm -rf "$runtime" "$work"' EXIT
source "$here/wayland_common.sh"
export XDG_RUNTIME_DIR="$runtime"
unset DISPLAY SDL_VIDEODRIVER
wait_for 10 bash -c "ls '$runtime' | grep -q '^wayland-[0-9]$'" || { cat "$runtime/cage.log"; fail "cage did not start"; }
WAYLAND_DISPLAY=$(ls "$runtime" | grep '^wayland-[0-9]$' | head -n1)
export WAYLAND_DISPLAY
f=1
wait_for 10 bash -c "grim -t ppm '$shots/size.ppm'" || fail "no screenshot of cage's output"
read -r W H <<<"$(identify -format '%w %h' "$shots/size.ppm")"
screen_size="$W $H"
ox=$(((W - 640) / 2)) oy=$(((H - 480) / 2))
SDL_AUDIODRIVER=dummy "$program" >"$work/out.log" 2>&1 &
menu=$!
# The first picture (the day's video) in the middle of the black output.
picture_shows() {
  [ "$(rgb "$1" 0 0)" = "0 0 0" ] &&
    [ "$(convert "$shots/$1.ppm" -crop "640x480+$ox+$oy" +repage -format '%[fx:int(1000*mean)]' info:)" -gt 30 ]
}
settle first picture_shows first || fail "the program's picture did not come full screen"
shot=first; expect_black_border
echo "cage ${W}x${H}: the picture in the middle of the black output, the window filling it"
kill -TERM "$menu"; wait_end "$menu" "SIGTERM did not end the menu"; menu=""
[ "$rc" -eq 0 ] || fail "the menu ended with $rc"
echo PASS
