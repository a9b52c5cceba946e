#!/usr/bin/env bash
# The menu with speech on against speech off, side by side in one run on a 1024 x 768 Xvfb screen
# of its own, with a speech-dispatcher of this benchmark's own (its module writes what it is given
# to a file, so no synthesis weighs on the machine):
# - start to the intro picture on screen (exec to the screen's pixel, a second start of the day),
#   alternating --speak and no option, medians compared;
# - CPU on the menu at rest over the same number of seconds, speech on and off in turn over a few
#   rounds (one copy runs at a time), medians compared.
# Each figure is printed with its goal (speech on within 1.1 x of off). Skips with a message when
# Xvfb, xdotool or speech-dispatcher is missing.
# Usage: speech.sh PROGRAM PIXELWAIT MAKE_DEMO DEMO_CACHE
set -euo pipefail
program=$(readlink -f "$1") pixelwait=$(readlink -f "$2") make_demo=$3 cache=$4
for tool in Xvfb xdotool convert speech-dispatcher; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench_speech: skipped, '$tool' is missing (scripts/install-deps.sh installs it)"; exit 0; }
done
if [ -z "${BENCH_SPEECH_XVFB:-}" ]; then
  BENCH_SPEECH_XVFB=1 exec "$(dirname "$(readlink -f "$0")")/../../tests/e2e/with-xvfb.sh" 1024x768 "$0" "$@"
fi

runs=${BENCH_SPEECH_RUNS:-6}
rest_seconds=${BENCH_SPEECH_REST:-10}
work=$(mktemp -d /tmp/vestibule-speech-XXXXXX)
running="" server=""
cleanup() { [ -n "$running" ] && kill "$running" 2>/dev/null; [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

"$make_demo" "$cache" >/dev/null || { echo "bench_speech: the demo content could not be made"; exit 1; }
cp -r "$cache/WH_Data" "$work/WH_Data"
data="$work/WH_Data"
cd "$work"
export VESTIBULE_REGISTRY="$work/registry.sqlite"
unset DBUS_SESSION_BUS_ADDRESS

mkdir -p speech/conf/modules speech/log
cat >speech/conf/speechd.conf <<EOF2
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
AudioOutputMethod "alsa"
AudioALSADevice "null"
EOF2
cat >speech/conf/modules/record.conf <<EOF2
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $work/speech/said.txt"
AddVoice "en" "MALE1" "x"
EOF2
speech-dispatcher -s -t 0 -C "$work/speech/conf" -c unix_socket -S "$work/speech/sock" -P "$work/speech/pid" \
  -L "$work/speech/log" >"$work/speech/server.log" 2>&1 &
server=$!
for _ in $(seq 1 200); do [ -S "$work/speech/sock" ] && break; sleep 0.05; done
[ -S "$work/speech/sock" ] || { echo "bench_speech: speech-dispatcher did not start"; exit 1; }
export SPEECHD_ADDRESS="unix_socket:$work/speech/sock" SPEECHD_CMD=/bin/false

colour=$(convert "$data/intro.bmp" -format '%[hex:p{320,240}]' info: | cut -c1-6)
x=512 y=384
pid_of() { sed -n 's/^pid=//p' "$1"; }
ms_of() { sed -n 's/^ms=//p' "$1"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }
stop() { kill "$1" 2>/dev/null || true; while kill -0 "$1" 2>/dev/null; do sleep 0.05; done; running=""; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "met" : "NOT met" }'; }

# The first start of the day plays the video; every start after it shows the intro picture first.
"$pixelwait" $x $y "$colour" 30000 --kill -- "$program" >/dev/null 2>&1 || { echo "bench_speech: no intro picture"; exit 1; }

for i in $(seq 1 "$runs"); do
  "$pixelwait" $x $y "$colour" 10000 --kill -- "$program" --speak >"$work/on$i.out" 2>/dev/null || true
  ms_of "$work/on$i.out" >>"$work/on.ms"
  "$pixelwait" $x $y "$colour" 10000 --kill -- "$program" >"$work/off$i.out" 2>/dev/null || true
  ms_of "$work/off$i.out" >>"$work/off.ms"
done
on_start=$(median <"$work/on.ms")
off_start=$(median <"$work/off.ms")

# The menu at rest: opened with a click, given 2.5 s to say what it says and settle, then measured.
rest_cpu() { # options...
  "$pixelwait" $x $y "$colour" 10000 -- "$program" "$@" >"$work/rest.out" 2>/dev/null
  local pid a b t0 t1
  pid=$(pid_of "$work/rest.out"); running=$pid
  sleep 0.5
  xdotool mousemove $x $y click 1 mousemove 2 2
  sleep 2.5
  a=$(cpu_ns "$pid"); t0=$(date +%s%N)
  sleep "$rest_seconds"
  b=$(cpu_ns "$pid"); t1=$(date +%s%N)
  stop "$pid"
  awk -v d=$((b - a)) -v t=$((t1 - t0)) 'BEGIN { printf "%.3f", 100 * d / t }'
}
# Rounds in turn, speech on then off, so that whatever else the machine does weighs on both alike.
rounds=${BENCH_SPEECH_ROUNDS:-3}
rm -f "$work/speech/said.txt"
for i in $(seq 1 "$rounds"); do
  rest_cpu --speak >>"$work/on.cpu"; echo >>"$work/on.cpu"
  rest_cpu >>"$work/off.cpu"; echo >>"$work/off.cpu"
done
on_cpu=$(median <"$work/on.cpu")
off_cpu=$(median <"$work/off.cpu")
said=$(wc -l <"$work/speech/said.txt" 2>/dev/null || echo 0)

echo "bench_speech: the menu with speech on (--speak, a speech-dispatcher of its own) against off (1024 x 768 Xvfb, $runs starts each, $rounds x ${rest_seconds} s at rest each)"
printf '  %-40s %10s %10s %8s  %s\n' figure on off ratio goal
printf '  %-40s %8s ms %7s ms %8s  at most 1.1 x off: %s\n' "exec to the intro picture (median)" \
  "$on_start" "$off_start" "$(ratio "$on_start" "$off_start")" "$(verdict "$(ratio "$on_start" "$off_start")" 1.1)"
printf '  %-40s %9s %% %8s %% %8s  at most 1.1 x off: %s\n' "CPU at rest on the menu" \
  "$on_cpu" "$off_cpu" "$(ratio "$on_cpu" "$off_cpu")" "$(verdict "$(ratio "$on_cpu" "$off_cpu")" 1.1)"
echo "  lines spoken in the rounds with speech on: $said"
