#!/usr/bin/env bash
# A running copy, or any top-level window titled "Moonweir", keeps the menu from starting; a copy
# started alone shows a borderless, screen-sized window titled "Moonweir" that a second copy finds.
# Usage (under with-xvfb.sh): single_instance.sh path/to/vestibule DEMO (a folder holding WH_Data)
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
program=$(readlink -f "$1")
use_demo_copy "$2"

count_windows() { xwininfo -root -tree | grep -c '"Moonweir"' || true; }
windows_at_least() { [ "$(count_windows)" -ge "$1" ]; }
wait_for_windows() {
  wait_for 5 windows_at_least "$1" || fail "expected $1 window(s) titled Moonweir, found $(count_windows)"
}

# Another program's window with the title.
xmessage -title Moonweir "another program" &
other=$!
wait_for_windows 1
start=$(date +%s%N)
timeout 10 "$program" >"$work/out1" 2>&1 || fail "the copy did not end cleanly (rc $?)"
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$(count_windows)" -eq 1 ] || fail "a window was created"
[ ! -s "$work/out1" ] || fail "the copy said something: $(cat "$work/out1")"
echo "copy beside another program's window ended in ${elapsed} ms"
kill "$other"; wait "$other" 2>/dev/null || true
no_windows() { [ "$(count_windows)" -eq 0 ]; }
wait_for 5 no_windows || fail "the other program's window stayed"

# Alone: the menu's window.
"$program" >"$work/out.log" 2>&1 &
menu=$!
wait_for_windows 1
id=$(xdotool search --name '^Moonweir$' | head -n1)
geometry=$(xwininfo -id "$id")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")
screen=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "${width}x${height}" = "$screen" ] || fail "window is ${width}x${height}, screen is $screen"
[ "$x" = 0 ] && [ "$y" = 0 ] || fail "window is at $x,$y"

# A second copy finds it and ends silently.
timeout 10 "$program" >"$work/out3" 2>&1 || fail "the second copy did not end cleanly"
[ "$(count_windows)" -eq 1 ] || fail "the second copy made a window"
kill -0 "$menu" || fail "the first copy died"

# Closing the session's way (SIGTERM) closes the window and ends the program cleanly.
kill -TERM "$menu"
rc=0; wait "$menu" || rc=$?
menu=""
[ "$rc" -eq 0 ] || fail "the menu ended with $rc"
echo "PASS"
