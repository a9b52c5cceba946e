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

# Whether the menu rests in its wait for events. Right after its window appears it still handles
# the window's first events, and some of that waits for the server's answer (a focus change syncs
# with the server, a repaint too): a server stopped just then keeps the menu from ever beginning to
# close, which the menu then says, rightly. Resting, its main thread sleeps in poll() with a time
# limit (its wait for events always has one: the game controllers' pace); a wait for the server's
# answer has none.
menu_at_rest() {
  local state args
  state=$(sed 's/.*) //' "/proc/$menu/stat" 2>/dev/null | cut -d' ' -f1)
  [ "$state" = S ] || return 1
  read -r -a args <"/proc/$menu/syscall" 2>/dev/null || return 1
  case "$(uname -m):${args[0]:-}" in
  x86_64:7) [ "${args[3]}" != 0xffffffffffffffff ] && [ "${args[3]}" != 0xffffffff ] ;; # poll: the time limit
  x86_64:271 | aarch64:73) [ "${args[3]}" != 0x0 ] ;;                                     # ppoll: the time limit
  *) return 1 ;;
  esac
}
# At rest before and after a round trip of our own to the server: what the server had still to
# send the menu then has been handled.
menu_settled() { menu_at_rest && xdotool getwindowname "$window" >/dev/null 2>&1 && menu_at_rest; }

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
  wait_for 10 menu_settled || fail "$what: the menu did not come to rest"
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
