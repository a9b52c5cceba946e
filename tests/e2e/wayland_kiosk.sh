#!/usr/bin/env bash
# The menu in a kiosk compositor (cage, headless): its one window is made full screen at the
# output's size (1280 x 720) and draws its picture at that size; after SIGTERM, status 0. cage runs
# as nobody when started as root (it refuses root), with a private runtime folder; a placeholder
# child keeps it up while the program, started beside it, connects. (cage 0.1.4 will not start
# without XWayland installed; the program itself does not use it.)
# Usage: wayland_kiosk.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE
set -euo pipefail
program=$(readlink -f "$1")
make_demo=$2
cache=$3
here=$(dirname "$(readlink -f "$0")")
source "$here/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
runtime=$(mktemp -d /tmp/vestibule-cage-XXXXXX)
chmod 700 "$runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then chown nobody: "$runtime"; as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --); fi
env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman "${as_user[@]}" cage -- sleep 600 >"$runtime/cage.log" 2>&1 &
cage=$!
# (cage 0.1.4 aborts on an assertion when it is ended: its status says nothing about the test.)
trap 'kill "$cage" 2>/dev/null || true; [ -n "$menu" ] && kill "$menu" 2>/dev/null || true
  wait "$cage" 2>/dev/null || true; rm -rf "$runtime" "$work"' EXIT
source "$here/lib/wayland_common.sh"
export XDG_RUNTIME_DIR="$runtime"
unset DISPLAY SDL_VIDEODRIVER
wait_for 10 bash -c "ls '$runtime' | grep -q '^wayland-[0-9]$'" || { cat "$runtime/cage.log"; fail "cage did not start"; }
WAYLAND_DISPLAY=$(ls "$runtime" | grep '^wayland-[0-9]$' | head -n1)
export WAYLAND_DISPLAY
wait_for 10 bash -c "grim -t ppm '$shots/size.ppm'" || fail "no screenshot of cage's output"
read -r W H <<<"$(identify -format '%w %h' "$shots/size.ppm")"
WAYLAND_DEBUG=client SDL_AUDIODRIVER=dummy "$program" >"$work/out.log" 2>"$work/protocol.log" &
menu=$!
# cage shows a fullscreen client's buffer directly on its output; on the headless backend its
# screenshots of such an output keep an early frame, so the pixels prove little here. What the
# compositor and the program said does: the window was told the output's size and full screen,
# and the program drew buffers of exactly that size.
configured() { grep -qE "xdg_toplevel@[0-9]+\.configure\($W, $H, array\[[1-9]" "$work/protocol.log"; }
drawn() { grep -qE "create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, $W, $H, " "$work/protocol.log"; }
wait_for 10 configured || fail "cage did not give the window its ${W}x${H} output"
wait_for 10 drawn || fail "the program drew no ${W}x${H} picture"
echo "cage ${W}x${H}: the window made full screen at the output's size, its picture drawn at that size"
kill -TERM "$menu"; wait_end "$menu" "SIGTERM did not end the menu"; menu=""
[ "$rc" -eq 0 ] || fail "the menu ended with $rc"
echo PASS
