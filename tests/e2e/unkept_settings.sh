#!/usr/bin/env bash
# Settings that cannot be kept (XDG_STATE_HOME names a file, so the registry cannot be made): the
# menu runs as always, with the intro video at every start, and each start says why once, on
# standard error and in the error log, naming the registry's path.
# Usage (under with-xvfb.sh): unkept_settings.sh path/to/vestibule DEMO (a folder holding WH_Data)
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
program=$(readlink -f "$1")
use_demo_copy "$2"
unset VESTIBULE_REGISTRY
echo "not a folder" >"$work/state"
mkdir "$work/tmp"
line="The settings file $work/state/vestibule/registry.sqlite cannot be opened or written"

for start in 1 2; do
  XDG_STATE_HOME="$work/state" TMP="$work/tmp" "$program" >"$work/out.log" 2>&1 &
  menu=$!
  wait_for_window "start $start"
  # By now the date was read and, as the video started, written: both failed.
  wait_for 10 grep -q "^$line" "$work/out.log" || fail "start $start: nothing said about the settings"
  wait_for 10 grep -q "$line" "$work/tmp/Errors.log" || fail "start $start: the error log does not say it"
  kill -TERM "$menu"
  wait_for 10 process_ended "$menu" || fail "start $start: the menu did not end on SIGTERM"
  rc=0
  wait "$menu" || rc=$?
  menu=""
  [ "$rc" -eq 0 ] || fail "start $start: ended with status $rc"
  count=$(grep -c "settings file" "$work/out.log")
  [ "$count" -eq 1 ] || fail "start $start: said $count times"
  [ -f "$work/state" ] || fail "start $start: the file named by XDG_STATE_HOME was changed"
done
echo "PASS: each start said once that the settings cannot be kept, and ran"
