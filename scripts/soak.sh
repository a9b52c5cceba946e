#!/usr/bin/env bash
# The soak: the main window driven by random input for a while under a sanitizer build.
#   scripts/soak.sh <build dir> [seconds]
# Fails when the driver fails (menu not up, closed early, no close on Escape), when a sanitizer
# reports (a crash, undefined behaviour, a leak at the exit), or when the resident memory at the end
# (in runs of 5 minutes or more) is more than SOAK_MAX_GROWTH_KIB (default 16384) above the resident memory after the warm-up (the
# first fifth, at most a minute): the menu's memory must stay flat. The sanitizer's quarantine of
# freed blocks is kept small so that it fills during the warm-up.
set -uo pipefail
build=${1:?usage: scripts/soak.sh <build dir> [seconds]}
seconds=${2:-600}
max_growth=${SOAK_MAX_GROWTH_KIB:-16384}
log=$(mktemp /tmp/vestibule-soak-XXXXXX.log)
# A runtime folder of its own: the menu's running-copy lock must not make other programs' tests on
# this machine believe a copy is running.
runtime=$(mktemp -d /tmp/vestibule-soak-run-XXXXXX)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 DISPLAY=
nice "$build/tests/soak_menu" "$seconds" 2>&1 | tee "$log" | grep --line-buffered '^soak:'
rc=${PIPESTATUS[0]}
if [ "$rc" -ne 0 ]; then
  echo "soak: FAILED (exit $rc); the full output is in $log" >&2
  grep -m5 -E 'ERROR|SUMMARY|runtime error' "$log" >&2
  exit 1
fi
growth=$(sed -n 's/.*growth \(-\?[0-9]*\) KiB.*/\1/p' "$log" | tail -n1)
if [ "$seconds" -lt 300 ]; then
  echo "soak: PASS (a run under 5 minutes is too short to judge the memory: not checked)"
  rm -f "$log"
  exit 0
fi
if [ -z "$growth" ] || [ "$growth" -gt "$max_growth" ]; then
  echo "soak: FAILED: resident memory grew by ${growth:-?} KiB (limit $max_growth KiB)" >&2
  exit 1
fi
echo "soak: PASS"
rm -f "$log"
