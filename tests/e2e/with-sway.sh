#!/usr/bin/env bash
# Runs a command on a fresh headless Wayland compositor of its own (sway, software rendering, no
# XWayland, no DISPLAY): with-sway.sh [--scale N] WIDTHxHEIGHT command [args...]
# WIDTHxHEIGHT counts the output's device pixels; with --scale N its logical size is that divided by N.
# The command gets WAYLAND_DISPLAY, SWAYSOCK and a private XDG_RUNTIME_DIR (running copies of other
# tests don't count); the seat has a keyboard and a pointer that stay (tests/e2e/wayland/virtual_input,
# its path in $VESTIBULE_VIRTUAL_INPUT), so that wtype types and `swaymsg seat - cursor` moves and clicks.
# Sway refuses to run as root: as root
# it runs as the unprivileged user nobody, which owns the runtime folder; the command stays root.
set -euo pipefail
scale=1
if [ "$1" = --scale ]; then scale=$2; shift 2; fi
size=$1; shift
: "${VESTIBULE_VIRTUAL_INPUT:?the path of tests/e2e/wayland/virtual_input}"
for tool in sway swaymsg grim wtype; do
  command -v "$tool" >/dev/null || { echo "with-sway.sh: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
runtime=$(mktemp -d /tmp/vestibule-wl-XXXXXX)
chmod 700 "$runtime"
{
  echo "output HEADLESS-1 mode $size position 0 0 scale $scale"
  echo "default_border none"
  echo "xwayland disable"
  # A window that asks for the focus (SDL raises each window it shows) gets it on the visible
  # workspace, as on most desktops; sway's own default only marks it urgent.
  echo "focus_on_window_activation smart"
} >"$runtime/sway.conf"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody: "$runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman "${as_user[@]}" sway -c "$runtime/sway.conf" >"$runtime/sway.log" 2>&1 &
sway=$!
input=""
cleanup() {
  [ -n "$input" ] && kill "$input" 2>/dev/null || true
  kill "$sway" 2>/dev/null || true
  wait "$sway" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$runtime"
unset DISPLAY SDL_VIDEODRIVER WAYLAND_SOCKET
# The compositor is up when its socket and its IPC socket answer (10 s at most).
up=0
for _ in $(seq 1 200); do
  socket=$(cd "$runtime" && ls wayland-[0-9] 2>/dev/null | head -n1 || true)
  ipc=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1 || true)
  if [ -n "$socket" ] && [ -n "$ipc" ] && SWAYSOCK=$ipc swaymsg -t get_outputs >/dev/null 2>&1; then up=1; break; fi
  kill -0 "$sway" 2>/dev/null || break
  sleep 0.05
done
[ "$up" = 1 ] || { echo "sway did not start"; cat "$runtime/sway.log"; exit 1; }
# An absolute socket path: it holds when a nested wrapper (with-xvfb.sh) moves XDG_RUNTIME_DIR.
export WAYLAND_DISPLAY=$runtime/$socket SWAYSOCK=$ipc
"$VESTIBULE_VIRTUAL_INPUT" hold >"$runtime/input.out" 2>&1 &
input=$!
for _ in $(seq 1 100); do grep -q ready "$runtime/input.out" 2>/dev/null && break; sleep 0.05; done
grep -q ready "$runtime/input.out" || { echo "no virtual pointer and keyboard: $(cat "$runtime/input.out")"; exit 1; }
"$@"
