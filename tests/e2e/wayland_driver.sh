#!/usr/bin/env bash
# Which display the menu takes (under with-sway.sh, then with-xvfb.sh: both DISPLAY and
# WAYLAND_DISPLAY set): X11 when both are there (the leaner path, see the README), Wayland when
# SDL_VIDEODRIVER=wayland asks for it; the window shows up on that display only.
# Usage: wayland_driver.sh path/to/vestibule DEMO (a folder holding WH_Data)
set -euo pipefail
program=$(readlink -f "$1")
work=$(mktemp -d)
menu=""
trap '[ -n "$menu" ] && kill "$menu" 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$2/WH_Data" "$work/WH_Data"
cd "$work"
export VESTIBULE_REGISTRY="$work/registry.sqlite" SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }
# Under the sanitizers, memory errors but no leaks are checked on Wayland (see prologue.sh).
case "$(ldd "$program" 2>/dev/null)" in *libasan*) export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ;; esac
[ -n "${DISPLAY:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ] || fail "run it with both DISPLAY and WAYLAND_DISPLAY set"
on_x11() { xdotool search --onlyvisible --name '^Moonweir$' >/dev/null 2>&1; }
on_wayland() { swaymsg -t get_tree | grep -q '"name": "Moonweir"'; }
wait_for() { for _ in $(seq 1 200); do "$@" && return 0; sleep 0.05; done; return 1; }

for case in "|x11" "wayland|wayland" "x11|x11"; do
  IFS='|' read -r asked expected <<<"$case"
  if [ -n "$asked" ]; then env SDL_VIDEODRIVER="$asked" "$program" >"$work/out.log" 2>&1 & else "$program" >"$work/out.log" 2>&1 & fi
  menu=$!
  if [ "$expected" = x11 ]; then wait_for on_x11 || fail "SDL_VIDEODRIVER='$asked': no window on X11"; on_wayland && fail "SDL_VIDEODRIVER='$asked': a window on Wayland too"
  else wait_for on_wayland || fail "SDL_VIDEODRIVER='$asked': no window on Wayland"; on_x11 && fail "SDL_VIDEODRIVER='$asked': a window on X11 too"; fi
  kill -TERM "$menu"; rc=0; wait "$menu" || rc=$?; menu=""
  [ "$rc" -eq 0 ] || fail "SDL_VIDEODRIVER='$asked': ended with $rc"
  echo "SDL_VIDEODRIVER='$asked' with both displays: the window on $expected"
done
echo PASS
