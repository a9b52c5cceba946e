#!/usr/bin/env bash
# Started where there is no display (over ssh, say), the menu says so in one line and ends at once
# with status 1: nothing played, and the day's video not marked as seen.
# Usage: no_display.sh path/to/vestibule DEMO (a folder holding WH_Data)
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
program=$(readlink -f "$1")
use_demo_copy "$2"
# What the program said is in err.log here: fail shows it.
fail() { echo "FAIL: $*"; echo "--- the program said:"; cat "$work/err.log" 2>/dev/null; exit 1; }

# No display named at all (the line names both kinds), an X display named that is not there, and a
# Wayland display named that is not there.
for display in "" ":97" "wayland:vestibule-none"; do
  rm -f err.log registry.sqlite played.raw
  start=$(date +%s%N)
  rc=0
  case "$display" in
    "") named=(-u DISPLAY -u WAYLAND_DISPLAY); says="neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set" ;;
    wayland:*) named=(-u DISPLAY WAYLAND_DISPLAY="${display#wayland:}"); says="WAYLAND_DISPLAY=${display#wayland:}" ;;
    *) named=(-u WAYLAND_DISPLAY DISPLAY="$display"); says="DISPLAY=$display" ;;
  esac
  env -u SDL_VIDEODRIVER "${named[@]}" XDG_RUNTIME_DIR="$work" \
    VESTIBULE_REGISTRY="$work/registry.sqlite" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/played.raw" \
    timeout 10 "$program" >"$work/out.log" 2>"$work/err.log" || rc=$?
  took=$((($(date +%s%N) - start) / 1000000))
  what="DISPLAY='$display'"
  [ "$rc" -eq 1 ] || fail "$what: status $rc, not 1"
  # At once: about 0.2 s on an idle machine; the limit leaves room for a loaded one.
  [ "$took" -le "$(scaled 2000)" ] || fail "$what: took $took ms"
  [ "$(grep -cv '^ALSA lib' err.log)" -eq 1 ] || fail "$what: not one line"
  grep -q '^vestibule: cannot open a display: ..*$' err.log || fail "$what: the line does not say it"
  grep -qF "$says" err.log || fail "$what: the line does not say '$says'"
  [ ! -s out.log ] || fail "$what: it wrote to stdout"
  [ ! -e registry.sqlite ] || fail "$what: the registry was written"
  [ ! -s played.raw ] || fail "$what: something was played"
  echo "$what: status 1 in $took ms: $(cat err.log)"
done
echo PASS
