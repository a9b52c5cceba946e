#!/usr/bin/env bash
# The menu against the floor (lean_floor: the least an SDL2 program does to show the same picture),
# side by side in one run on a 1024 x 768 Xvfb screen of its own:
# - start to the intro picture on screen (exec to the screen's pixel, a second start of the day),
#   six alternating runs each, medians compared;
# - CPU on the menu while the list glides (End and Home in turn every half second), and at rest over
#   10 s (music playing) against the floor idle with the same music over the same 10 s;
# - peak RSS on the menu, and while a 640 x 480 15 fps Microsoft Video 1 video with sound plays (with
#   the CPU the video takes).
# Each figure is printed with its goal. Skips with a message when Xvfb or xdotool is missing.
# Usage: lean.sh PROGRAM FLOOR PIXELWAIT MAKE_DEMO DEMO_CACHE
set -euo pipefail
program=$(readlink -f "$1") floor=$(readlink -f "$2") pixelwait=$(readlink -f "$3") make_demo=$4 cache=$5
for tool in Xvfb xdotool convert ffmpeg; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench_lean: skipped, '$tool' is missing (scripts/install-deps.sh installs it)"; exit 0; }
done
if [ -z "${BENCH_LEAN_XVFB:-}" ]; then
  BENCH_LEAN_XVFB=1 exec "$(dirname "$(readlink -f "$0")")/../../tests/e2e/with-xvfb.sh" 1024x768 "$0" "$@"
fi

runs=${BENCH_LEAN_RUNS:-6}
rest_seconds=${BENCH_LEAN_REST:-10}
work=$(mktemp -d /tmp/vestibule-lean-XXXXXX)
running=""
floor_pid=""
cleanup() { [ -n "$running" ] && kill "$running" 2>/dev/null; [ -n "$floor_pid" ] && kill "$floor_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

"$make_demo" "$cache" >/dev/null || { echo "bench_lean: the demo content could not be made"; exit 1; }
cp -r "$cache/WH_Data" "$work/WH_Data"
data="$work/WH_Data"
# The intro video as the goal names it: 640 x 480 at 15 fps, Microsoft Video 1, with sound, 8 s.
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "testsrc=size=640x480:rate=15:duration=8" \
  -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=8" -c:v msvideo1 -c:a pcm_s16le -ac 1 "$data/anim.avi"
cd "$work"
export VESTIBULE_REGISTRY="$work/registry.sqlite"

# The screen's centre is the picture's centre; its colour tells that the picture is shown.
colour=$(convert "$data/intro.bmp" -format '%[hex:p{320,240}]' info: | cut -c1-6)
x=512 y=384

pid_of() { sed -n 's/^pid=//p' "$1"; }
ms_of() { sed -n 's/^ms=//p' "$1"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }
hwm_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
stop() { kill "$1" 2>/dev/null || true; while kill -0 "$1" 2>/dev/null; do sleep 0.05; done; running=""; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "met" : "NOT met" }'; }

# 1. The first start of the day plays the video; the intro picture follows it.
t0=$(date +%s%N)
"$pixelwait" $x $y "$colour" 30000 -- "$program" >"$work/video.out" 2>"$work/video.err" || { echo "bench_lean: the program showed no intro picture after its video"; cat "$work/video.out"; exit 1; }
pid=$(pid_of "$work/video.out"); running=$pid
video_cpu_ns=$(cpu_ns "$pid")
video_ms=$(ms_of "$work/video.out")
video_hwm=$(hwm_kb "$pid")
stop "$pid"

# 2. Start to the intro picture, alternating program and floor.
for i in $(seq 1 "$runs"); do
  "$pixelwait" $x $y "$colour" 10000 --kill -- "$program" >"$work/p$i.out" 2>/dev/null || true
  ms_of "$work/p$i.out" >>"$work/program.ms"
  "$pixelwait" $x $y "$colour" 10000 --kill -- "$floor" "$data/intro.bmp" >"$work/f$i.out" 2>/dev/null || true
  ms_of "$work/f$i.out" >>"$work/floor.ms"
done
program_start=$(median <"$work/program.ms")
floor_start=$(median <"$work/floor.ms")

# 3. The menu (a click on the intro picture opens it): first while the list glides, then at rest side by
# side with the floor (the same music), both over the same seconds so that whatever else the machine
# does weighs on both alike.
"$pixelwait" $x $y "$colour" 10000 -- "$program" >"$work/rest.out" 2>/dev/null
pid=$(pid_of "$work/rest.out"); running=$pid
sleep 0.5
xdotool mousemove $x $y click 1 mousemove 2 2
sleep 2
# Gliding: End and Home in turn every half second, the list gliding from end to end each time.
glide_seconds=$(( rest_seconds < 4 ? 4 : rest_seconds ))
a=$(cpu_ns "$pid"); t0=$(date +%s%N)
for _ in $(seq 1 "$glide_seconds"); do
  xdotool key End; sleep 0.5; xdotool key Home; sleep 0.5
done
b=$(cpu_ns "$pid"); t1=$(date +%s%N)
glide_cpu=$(awk -v d=$((b - a)) -v t=$((t1 - t0)) 'BEGIN { printf "%.2f", 100 * d / t }')

"$floor" "$data/intro.bmp" "$data/music.wav" >/dev/null 2>&1 &
floor_pid=$!
sleep 2.5
a=$(cpu_ns "$pid"); fa=$(cpu_ns "$floor_pid"); t0=$(date +%s%N)
sleep "$rest_seconds"
b=$(cpu_ns "$pid"); fb=$(cpu_ns "$floor_pid"); t1=$(date +%s%N)
menu_cpu=$(awk -v d=$((b - a)) -v t=$((t1 - t0)) 'BEGIN { printf "%.2f", 100 * d / t }')
floor_cpu=$(awk -v d=$((fb - fa)) -v t=$((t1 - t0)) 'BEGIN { printf "%.2f", 100 * d / t }')
menu_hwm=$(hwm_kb "$pid")
floor_hwm=$(hwm_kb "$floor_pid")
kill "$floor_pid" 2>/dev/null; wait "$floor_pid" 2>/dev/null || true; floor_pid=""
stop "$pid"

video_cpu=$(awk -v c="$video_cpu_ns" -v ms="$video_ms" 'BEGIN { printf "%.1f", 100 * c / (ms * 1e6) }')
echo "bench_lean: the menu against the floor program (1024 x 768 Xvfb, $runs starts each, ${rest_seconds} s at rest)"
printf '  %-44s %10s %10s %8s  %s\n' figure menu floor ratio goal
printf '  %-44s %8s ms %7s ms %8s  at most 1.25 x the floor: %s\n' "exec to the intro picture (median)" \
  "$program_start" "$floor_start" "$(ratio "$program_start" "$floor_start")" \
  "$(verdict "$(ratio "$program_start" "$floor_start")" 1.25)"
printf '  %-44s %9s %% %8s %% %8s  at most 1.25 x the floor: %s\n' "CPU at rest on the menu (music playing)" \
  "$menu_cpu" "$floor_cpu" "$(ratio "$menu_cpu" "$floor_cpu")" "$(verdict "$(ratio "$menu_cpu" "$floor_cpu")" 1.25)"
printf '  %-44s %9s %% %9s %8s  at most 3 %%: %s\n' "CPU while gliding (End, Home every 0.5 s)" \
  "$glide_cpu" "-" "-" "$(verdict "$glide_cpu" 3)"
printf '  %-44s %8s MB %7s MB %8s  at most 24 MB: %s\n' "peak RSS on the menu" \
  "$((menu_hwm / 1024))" "$((floor_hwm / 1024))" "$(ratio "$menu_hwm" "$floor_hwm")" "$(verdict "$menu_hwm" $((24 * 1024)))"
printf '  %-44s %8s MB %10s %8s  at most 40 MB: %s\n' "peak RSS, 640 x 480 video playing" \
  "$((video_hwm / 1024))" "-" "-" "$(verdict "$video_hwm" $((40 * 1024)))"
printf '  %-44s %9s %% %9s %8s  at most 10 %%: %s\n' "CPU from exec to the picture after the video" \
  "$video_cpu" "-" "-" "$(verdict "$video_cpu" 10)"
