#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, one after the other, at low priority.
#   scripts/fuzz.sh <build dir> [seconds per target] [target ...]
# Each target fuzz_X starts from the seeds that make_seeds writes (<build dir>/seeds/X) and keeps what
# it finds in <build dir>/corpus/X, so later runs go on from there. A crash leaves its input as
# <build dir>/findings/X/crash-* and makes the script fail.
set -uo pipefail

build=${1:?usage: scripts/fuzz.sh <build dir> [seconds] [target ...]}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(bmp wav list profile video)

"$build/fuzz/make_seeds" "$build/seeds" || exit 1

# Inputs over this size are not content files worth the time; video seeds are the largest.
declare -A max_len=([bmp]=8192 [wav]=4096 [list]=8192 [profile]=4096 [video]=65536)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

failed=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  log="$build/findings/$t.log"
  echo "fuzz: $t for ${seconds}s (log $log)"
  nice -n 10 "$build/fuzz/fuzz_$t" "$corpus" "$build/seeds/$t" \
    -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=10 -rss_limit_mb=3072 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1
  rc=$?
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" | sed "s/^/  $t /"
  if [ $rc -ne 0 ]; then
    echo "fuzz: $t FAILED (exit $rc); see $log and $findings/" >&2
    grep -m3 -E 'ERROR|SUMMARY' "$log" >&2
    failed=1
  fi
done
exit $failed
