#!/usr/bin/env bash
# An end signal while the display server does not answer (its Xvfb stopped with SIGSTOP): closing
# waits on the server for ever, yet the menu ends by the signal within the end deadline, with the
# line that says closing did not finish; a second signal meanwhile changes neither the time nor the
# line. The server is let go again afterwards.
# Usage (under with-xvfb.sh): frozen_display.sh path/to/vestibule DEMO (a folder holding WH_Data)
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
program=$(readlink -f "$1")
use_demo_copy "$2"
# This test's own Xvfb: the child of with-xvfb.sh, which runs this script.
xvfb=$(pgrep -P "$PPID" -x Xvfb | head -n1) || true
[ -n "$xvfb" ] || fail "the Xvfb of with-xvfb.sh was not found"
stopped=""
thaw() { [ -z "$stopped" ] || kill -CONT "$xvfb" 2>/dev/null || true; stopped=""; }
trap 'thaw; cleanup' EXIT

# The end deadline (kEndDeadline) and what may come on top of it on a loaded machine.
deadline_ms=5000
slack_ms=2000

start_menu() {
  "$program" >"$work/out.log" 2>&1 &
  menu=$!
}

# The first start plays the video and stores today's date: the runs below begin on the intro
# picture, where the menu waits for input with nothing to draw.
start_menu
wait_for_window "first start"
kill -TERM "$menu"
wait_for 10 process_ended "$menu" || fail "the first start did not end on SIGTERM"
wait "$menu" || fail "the first start ended with status $?"
menu=""
[ -s "$VESTIBULE_REGISTRY" ] || fail "no registry after the first start"

for second in none INT; do
  what="a stopped display and one signal"
  [ "$second" = none ] || what="a stopped display and a second signal (SIG$second)"
  start_menu
  wait_for_window "$what"
  kill -STOP "$xvfb"
  stopped=yes
  sent=$(date +%s%N)
  kill -TERM "$menu"
  if [ "$second" != none ]; then
    # The second signal comes while closing waits: the same moment end_signals.sh gives the first.
    sleep 1
    kill -"$second" "$menu" 2>/dev/null || true
  fi
  wait_for "$(scaled 20)" process_ended "$menu" || fail "$what: the menu still ran $(scaled 20) s after SIGTERM"
  took=$((($(date +%s%N) - sent) / 1000000))
  thaw
  rc=0
  wait "$menu" || rc=$?
  menu=""
  [ "$rc" -eq 143 ] || fail "$what: ended with status $rc, not by SIGTERM (143)"
  grep -q "did not finish closing within $deadline_ms ms of Terminated; ending now" "$work/out.log" ||
    fail "$what: no line saying closing did not finish"
  ! grep -q "did not begin to close" "$work/out.log" || fail "$what: said closing had not begun"
  [ "$took" -le "$(scaled $((deadline_ms + slack_ms)))" ] || fail "$what: took $took ms to end"
  echo "$what: ended by SIGTERM after $took ms"
done
echo "PASS: a stopped display does not keep the menu from ending"
