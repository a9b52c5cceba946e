#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the menu as Escape does, whatever it is doing: exit status 0
# within 1 s, the registry file whole, and the title free for the next copy. The signals come at
# many moments of the three screens: at once, as the window appears, through the video, around the
# video's end (when the intro picture appears), on the intro picture and on the menu.
# Usage (under with-xvfb.sh 800x600): end_signals.sh path/to/vestibule DEMO (a folder holding WH_Data)
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
source "$(dirname "$(readlink -f "$0")")/lib/menu_probes.sh"
program=$(readlink -f "$1")
use_demo_copy "$2"
# Waits for the menu's window to exist (shown or not yet): it must come within 10 s.
wait_for_menu_window() { wait_step=0.005 wait_for 10 window_exists Moonweir || fail "$1: the window did not come"; }
signals=(TERM INT HUP)
runs=0
slowest=0

# Starts the menu with the registry given ("fresh": none, "today": the video already seen today).
start_menu() {
  rm -f "$VESTIBULE_REGISTRY"
  [ "$1" = today ] && cp "$work/today.sqlite" "$VESTIBULE_REGISTRY"
  "$program" >"$work/out.log" 2>&1 &
  menu=$!
}
# Waits until the menu catches SIGTERM: from its first moments in its own code (before that, the
# process is still being started and any program would die of the signal).
menu_catches_term() {
  local mask
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$menu/status" 2>/dev/null || true)
  [ -n "$mask" ] && [ $((0x$mask & 0x4000)) -ne 0 ]
}
wait_until_catching() { wait_step=0.002 wait_for 10 menu_catches_term || fail "the menu never caught SIGTERM"; }
# Sends the next signal and expects the menu to end cleanly within 2 s (or `limit` ms): a signal the
# loop misses waits for some other event, often for ever; the time each took is reported, the slowest
# printed at the end (about 50 to 300 ms on an idle machine, over a second on one loaded to 6).
end_menu() { # what (for the report) [limit]
  local sig=${signals[$((runs % 3))]}
  runs=$((runs + 1))
  kill -0 "$menu" 2>/dev/null || fail "$1: the menu had ended before SIG$sig"
  local sent; sent=$(date +%s%N)
  kill -"$sig" "$menu"
  local ended=yes
  wait_for "$(scaled 5)" process_ended "$menu" || ended=""
  local took=$((($(date +%s%N) - sent) / 1000000))
  [ -n "$ended" ] || fail "$1: SIG$sig did not end the menu within $(scaled 5) s"
  local rc=0
  wait "$menu" || rc=$?
  menu=""
  [ "$rc" -eq 0 ] || fail "$1: SIG$sig ended the menu with status $rc"
  [ "$took" -le "$(scaled "${2:-2000}")" ] || fail "$1: SIG$sig took $took ms to end the menu"
  [ "$took" -gt "$slowest" ] && slowest=$took
  if [ -e "$VESTIBULE_REGISTRY" ]; then
    [ "$(sqlite3 "$VESTIBULE_REGISTRY" 'PRAGMA integrity_check')" = ok ] || fail "$1: the registry is damaged"
  fi
}

# At once, before the window can exist. A signal that finds the start under way ends the menu as
# soon as the start is done (the window made, the video opened): the limit leaves time for that.
start_menu fresh
wait_until_catching
end_menu "at start" 3000
# As the window appears.
start_menu fresh
wait_for_menu_window "as the window appears"
end_menu "as the window appeared"
# The video wrote today's date when it started: keep it for the runs that begin on the intro picture.
[ -s "$VESTIBULE_REGISTRY" ] || fail "no registry after the video started"
cp "$VESTIBULE_REGISTRY" "$work/today.sqlite"

# Through the video (4 s) and around its end, when the intro picture appears. The window is
# waited for first so the times count from the start of the video.
for delay in 0.1 0.5 1.2 2.5 3.4 3.7 3.8 3.9 4.0 4.05 4.1 4.15 4.2 4.3 4.5 5; do
  start_menu fresh
  wait_for_menu_window "video"
  sleep "$delay"
  end_menu "${delay} s into the video"
done

# On the intro picture, at once and later.
for delay in 0 0.05 0.3 1; do
  start_menu today
  wait_for_menu_window "intro picture"
  sleep "$delay"
  end_menu "${delay} s into the intro picture"
done

# On the menu: right after the click that opens it, and later.
for delay in 0 0.05 0.2 1; do
  start_menu today
  wait_for_menu_window "menu"
  wait_for 10 screen_is_intro || fail "the intro picture did not come before the click that opens the menu"
  xdotool mousemove 400 300 click 1
  sleep "$delay"
  end_menu "${delay} s into the menu"
done

# The title is free again: a copy started now makes its window.
start_menu today
wait_for_menu_window "the next copy (the title still held?)"
end_menu "the next copy"

echo "PASS: $runs signals, each ended the menu with status 0; the slowest took $slowest ms"
