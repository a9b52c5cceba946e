#!/usr/bin/env bash
# The menu on native Wayland (a headless sway) against the menu on X11 (Xvfb), side by side in one
# run, both at 1920 x 1080 (2 x), a second start of the day (no video):
# - exec to the intro picture (median of RUNS starts each): on X11 by lean_pixelwait (the screen's
#   pixel, sub-millisecond); on Wayland the moment the program committed the first buffer whose
#   middle pixel is the picture's (TOOLKIT_WAYLAND_COMMIT_LOG: one line a commit);
# - CPU at rest on the menu (music playing through SDL's dummy driver) over REST seconds;
# - CPU while the list glides: Down and Up pressed in turn, three of each, every 150 ms, over REST
#   seconds;
# - peak RSS on the menu (VmHWM).
# Usage: compare.sh PROGRAM PIXELWAIT VIRTUAL_INPUT MAKE_DEMO DEMO_CACHE  (RUNS=5 REST=10 by default)
set -euo pipefail
program=$(readlink -f "$1") pixelwait=$(readlink -f "$2") input=$(readlink -f "$3") make_demo=$4 cache=$5
here=$(dirname "$(readlink -f "$0")")
for tool in Xvfb xdotool sway swaymsg wtype convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench_wayland: skipped, '$tool' is missing (scripts/install-deps.sh installs it)"; exit 0; }
done
e2e=$here/../../tests/e2e
runs=${RUNS:-5} rest=${REST:-10}
work=$(mktemp -d /tmp/vestibule-wlbench-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$make_demo" "$cache" >/dev/null
cp -r "$cache/WH_Data" "$work/WH_Data"
export VESTIBULE_REGISTRY="$work/registry.sqlite" SDL_AUDIODRIVER=dummy
colour=$(convert "$work/WH_Data/intro.bmp" -format "%[hex:p{320,240}]" info: | cut -c1-6 | tr "A-F" "a-f")

# One side's figures, run on its display: "start_ms... cpu_percent hwm_kb".
measure() { # x11|wayland
  cd "$work"
  local side=$1 i pid t0 ms
  # The day's video once, so that every start after it shows the intro picture first.
  "$program" & pid=$!; sleep 6; kill "$pid"; wait "$pid" 2>/dev/null || true
  for i in $(seq 1 "$runs"); do
    if [ "$side" = x11 ]; then
      "$pixelwait" 960 540 "$colour" 10000 --kill -- "$program" >"$work/p.out" 2>/dev/null || true
      sed -n 's/^ms=//p' "$work/p.out" >>"$work/$side.ms"
    else
      rm -f "$work/commits"
      t0=$(date +%s%N)
      TOOLKIT_WAYLAND_COMMIT_LOG="$work/commits" "$program" & pid=$!
      for _ in $(seq 1 200); do grep -q " $colour\$" "$work/commits" 2>/dev/null && break; sleep 0.05; done
      awk -v t0="$t0" -v c="$colour" '$2 == c { printf "%.1f\n", ($1 - t0) / 1e6; exit }' "$work/commits" >>"$work/$side.ms"
      kill "$pid"; wait "$pid" 2>/dev/null || true
    fi
  done
  # At rest on the menu: a click on the intro picture opens it.
  "$program" & pid=$!
  sleep 2
  if [ "$side" = x11 ]; then xdotool mousemove 960 540 click 1 mousemove 2 2; else
    swaymsg -q seat - cursor set 960 540; swaymsg -q seat - cursor press button1
    swaymsg -q seat - cursor release button1; swaymsg -q seat - cursor set 1919 200; fi
  sleep 3
  local a b ta tb
  a=$(awk '{ print $1 }' "/proc/$pid/schedstat"); ta=$(date +%s%N)
  sleep "$rest"
  b=$(awk '{ print $1 }' "/proc/$pid/schedstat"); tb=$(date +%s%N)
  awk -v d=$((b - a)) -v t=$((tb - ta)) 'BEGIN { printf "%.2f\n", 100 * d / t }' >"$work/$side.cpu"
  # Gliding: the selection moved down and up again and again.
  a=$(awk '{ print $1 }' "/proc/$pid/schedstat"); ta=$(date +%s%N)
  local end=$(( $(date +%s) + rest )) key
  while [ "$(date +%s)" -lt "$end" ]; do
    for key in Down Down Down Up Up Up; do
      if [ "$side" = x11 ]; then xdotool key "$key"; else wtype -k "$key"; fi
      sleep 0.15
    done
  done
  b=$(awk '{ print $1 }' "/proc/$pid/schedstat"); tb=$(date +%s%N)
  awk -v d=$((b - a)) -v t=$((tb - ta)) 'BEGIN { printf "%.2f\n", 100 * d / t }' >"$work/$side.glide"
  awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" >"$work/$side.hwm"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}
export -f measure
export program pixelwait work runs rest colour
"$e2e/with-xvfb.sh" 1920x1080 bash -c 'measure x11'
VESTIBULE_VIRTUAL_INPUT=$input "$e2e/with-sway.sh" 1920x1080 bash -c 'measure wayland'

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "the menu on Wayland (headless sway) and on X11 (Xvfb), 1920 x 1080, 2 x, $runs starts each, ${rest} s at rest"
printf '  %-40s %12s %12s\n' figure X11 Wayland
printf '  %-40s %9s ms %9s ms\n' "exec to the intro picture (median)" "$(median <"$work/x11.ms")" "$(median <"$work/wayland.ms")"
printf '  %-40s %10s %% %10s %%\n' "CPU at rest on the menu" "$(cat "$work/x11.cpu")" "$(cat "$work/wayland.cpu")"
printf '  %-40s %10s %% %10s %%\n' "CPU while the list glides" "$(cat "$work/x11.glide")" "$(cat "$work/wayland.glide")"
mb() { awk '{ printf "%.1f", $1 / 1024 }' "$1"; }
printf '  %-40s %9s MB %9s MB\n' "peak RSS on the menu" "$(mb "$work/x11.hwm")" "$(mb "$work/wayland.hwm")"
