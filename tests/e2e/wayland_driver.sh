#!/usr/bin/env bash
# Which display the menu takes (under with-sway.sh, then with-xvfb.sh: both DISPLAY and
# WAYLAND_DISPLAY set): Wayland when both are there (our own driver: no EGL, no GL library mapped),
# X11 when SDL_VIDEODRIVER=x11 asks for it, Wayland when SDL_VIDEODRIVER=wayland does, and X11 when
# WAYLAND_DISPLAY names no compositor; the window shows up on that display only.
# Usage: wayland_driver.sh path/to/vestibule DEMO (a folder holding WH_Data)
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
program=$(readlink -f "$1")
use_demo_copy "$2"
export SDL_AUDIODRIVER=dummy
[ -n "${DISPLAY:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ] || fail "run it with both DISPLAY and WAYLAND_DISPLAY set"
on_x11() { xdotool search --onlyvisible --name '^Moonweir$' >/dev/null 2>&1; }
on_wayland() { swaymsg -t get_tree | grep -q '"name": "Moonweir"'; }
# The graphics libraries a window on Wayland must not bring: EGL, OpenGL (ES), Mesa's drivers.
gl_mapped() { grep -oE '/[^ ]*(libEGL|libGL|libGLES|libGLX|libgallium|swrast|_dri)[^ /]*\.so[^ ]*' "/proc/$1/maps" | sort -u || true; }

for case in "|x11||no compositor" "|wayland" "x11|x11" "wayland|wayland"; do
  IFS='|' read -r asked expected _ broken <<<"$case"
  env=(env)
  [ -n "$asked" ] && env+=(SDL_VIDEODRIVER="$asked")
  [ -n "$broken" ] && env+=(WAYLAND_DISPLAY=vestibule-no-compositor)
  "${env[@]}" "$program" >"$work/out.log" 2>&1 &
  menu=$!
  what="SDL_VIDEODRIVER='$asked'${broken:+, WAYLAND_DISPLAY naming $broken}"
  if [ "$expected" = x11 ]; then wait_for 10 on_x11 || fail "$what: no window on X11"; on_wayland && fail "$what: a window on Wayland too"
  else wait_for 10 on_wayland || fail "$what: no window on Wayland"; on_x11 && fail "$what: a window on X11 too"
    gl=$(gl_mapped "$menu")
    [ -z "$gl" ] || fail "$what: graphics libraries mapped on Wayland: $gl"
  fi
  kill -TERM "$menu"; rc=0; wait "$menu" || rc=$?; menu=""
  [ "$rc" -eq 0 ] || fail "$what: ended with $rc"
  echo "$what with both displays: the window on $expected${gl+, no EGL or GL library mapped}"
  unset gl
done
echo PASS
