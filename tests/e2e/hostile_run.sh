#!/usr/bin/env bash
# The menu in hostile surroundings, on a display of its own:
# - no sound device through ALSA: the program's own one line on standard error, none of ALSA's;
# - a read-only content folder as the current directory, TMP and TEMP unset, the video unreadable
#   and list.txt missing: the error log, which cannot go to the current directory, reaches Errors.log in TMPDIR.
# Usage (under with-xvfb.sh): hostile_run.sh path/to/vestibule DEMO (a folder holding WH_Data)
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
program=$(readlink -f "$1")
demo=$(readlink -f "$2")
chmod 755 "$work" # the user nobody runs the menu below it
on_fail() { ls -la "$work" "$work/tmpdir" 2>&1 | head -20; }
# Ends the menu with SIGTERM; it must be gone within 10 s.
end_menu() {
  kill -TERM "$menu"
  wait_for 10 process_ended "$menu" || fail "the menu did not end on SIGTERM"
  wait "$menu" 2>/dev/null || true
  menu=""
}

# No sound device through ALSA.
if grep -q "no soundcards" /proc/asound/cards 2>/dev/null || [ ! -e /proc/asound/cards ]; then
  mkdir "$work/sound"
  cp -r "$demo/WH_Data" "$work/sound/"
  (cd "$work/sound" && SDL_AUDIODRIVER=alsa VESTIBULE_REGISTRY="$work/sound/registry.sqlite" \
    exec "$program" >"$work/out.log" 2>&1) &
  menu=$!
  wait_for 10 grep -q "no sound device" "$work/out.log" || fail "no line about the missing sound device"
  end_menu
  if grep -q "^ALSA lib" "$work/out.log"; then
    fail "ALSA's own messages reached standard error"
  fi
  echo "no sound device: $(grep -c . "$work/out.log") line(s) on standard error, none of ALSA's"
else
  echo "SKIP (sound): this machine has a sound card, so ALSA finds a device"
fi

# A read-only content folder: run as an unprivileged user on a folder only root may write.
nobody_user=nobody
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP (read-only folder): needs root to start the menu as the user '$nobody_user'"
elif ! command -v setpriv >/dev/null; then
  echo "SKIP (read-only folder): setpriv (util-linux) is missing"
elif ! setpriv --reuid="$nobody_user" --regid=nogroup --clear-groups test -x "$program"; then
  echo "SKIP (read-only folder): the user '$nobody_user' cannot run $program (its folders are closed)"
else
  mkdir -p "$work/medium" "$work/tmpdir" "$work/state"
  cp -r "$demo/WH_Data" "$work/medium/"
  rm "$work/medium/WH_Data/list.txt"
  chmod -R a+rX "$work/medium"
  chmod 000 "$work/medium/WH_Data/anim.avi" # a video it cannot open: the first line of the log
  chmod -R a-w "$work/medium"
  chmod 777 "$work/tmpdir" "$work/state"
  (cd "$work/medium" && exec env -u TMP -u TEMP TMPDIR="$work/tmpdir" VESTIBULE_REGISTRY="$work/state/r.sqlite" \
    XDG_RUNTIME_DIR= SDL_AUDIODRIVER=dummy \
    setpriv --reuid="$nobody_user" --regid=nogroup --clear-groups "$program" >"$work/out.log" 2>&1) &
  menu=$!
  wait_for 10 grep -Eqs "list file|cannot be played" "$work/tmpdir/Errors.log" || fail "Errors.log did not reach TMPDIR"
  [ ! -e "$work/medium/Errors.log" ] || fail "an Errors.log was written on the read-only folder"
  end_menu
  echo "read-only folder: the error log went to TMPDIR: $(head -n 1 "$work/tmpdir/Errors.log")"
fi
