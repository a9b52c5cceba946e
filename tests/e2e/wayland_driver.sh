#!/usr/bin/env bash
# Which display the menu takes (under with-sway.sh, then with-xvfb.sh: both DISPLAY and
# WAYLAND_DISPLAY set): X11 when both are there (the leaner path, see the README), Wayland when
# SDL_VIDEODRIVER=wayland asks for it; the window shows up on that display only.
# Usage: wayland_driver.sh path/to/vestibule DEMO (a folder holding WH_Data)
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
program=$(readlink -f "$1")
use_demo_copy "$2"
export SDL_AUDIODRIVER=dummy
no_leak_check_on_wayland
[ -n "${DISPLAY:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ] || fail "run it with both DISPLAY and WAYLAND_DISPLAY set"
on_x11() { xdotool search --onlyvisible --name '^Moonweir$' >/dev/null 2>&1; }
on_wayland() { swaymsg -t get_tree | grep -q '"name": "Moonweir"'; }

for case in "|x11" "wayland|wayland" "x11|x11"; do
  IFS='|' read -r asked expected <<<"$case"
  if [ -n "$asked" ]; then env SDL_VIDEODRIVER="$asked" "$program" >"$work/out.log" 2>&1 & else "$program" >"$work/out.log" 2>&1 & fi
  menu=$!
  if [ "$expected" = x11 ]; then wait_for 10 on_x11 || fail "SDL_VIDEODRIVER='$asked': no window on X11"; on_wayland && fail "SDL_VIDEODRIVER='$asked': a window on Wayland too"
  else wait_for 10 on_wayland || fail "SDL_VIDEODRIVER='$asked': no window on Wayland"; on_x11 && fail "SDL_VIDEODRIVER='$asked': a window on X11 too"; fi
  kill -TERM "$menu"; rc=0; wait "$menu" || rc=$?; menu=""
  [ "$rc" -eq 0 ] || fail "SDL_VIDEODRIVER='$asked': ended with $rc"
  echo "SDL_VIDEODRIVER='$asked' with both displays: the window on $expected"
done
echo PASS
