# Sourced by the end-to-end tests that play a game controller or a touch screen through the helper
# loaded into the program (input_helper.cpp): a FIFO for its commands, its log of what it carried
# out, the program started with it, and `send`, which waits until a command has been carried out.
# Needs $helper (the helper's path), $work, $menu and `fail` (prologue.sh) and `wait_for`.
fifo="$work/input.fifo"
input_log="$work/input.log"
mkfifo "$fifo"
: >"$input_log"
sent=0
start_with_helper() { # program [args...]
  # A program built with the sanitizers wants their runtime loaded before any other library.
  local preload asan
  asan=$(ldd "$1" 2>/dev/null | awk '/libasan/ { print $3 }')
  preload="${asan:+$asan }$helper"
  INPUT_HELPER_FIFO="$fifo" INPUT_HELPER_LOG="$input_log" LD_PRELOAD="$preload" "$@" >"$work/out.log" 2>&1 &
  menu=$!
  # Read and write: the open does not wait for the helper to open its end.
  exec 3<>"$fifo"
}
input_carried_out() { [ "$(wc -l <"$input_log")" -ge "$sent" ]; }
send() { # command...
  echo "$*" >&3
  sent=$((sent + 1))
  wait_for 15 input_carried_out || fail "the helper did not carry out: $*"
  [ "$(tail -n1 "$input_log")" = "done $*" ] || fail "the helper could not: $*"
}
# The pointer's place: "x y".
pointer() { xdotool getmouselocation --shell | awk -F= '/^[XY]=/ { printf "%s ", $2 }'; }

# The end of a run by a controller or touch alone: the menu ends within 10 s with status 0 and the
# pointer where it was ($before); the screenshots are kept in $VESTIBULE_SCREENSHOTS when set.
expect_menu_closed() { # failure-text success-text
  local rc=0
  wait_for 10 process_ended "$menu" || fail "$1"
  wait "$menu" || rc=$?
  menu=""
  [ "$rc" -eq 0 ] || fail "the menu ended with $rc"
  [ "$(pointer)" = "$before" ] || fail "the pointer moved: $before, now $(pointer)"
  echo "$2; the pointer stayed at $before"
  if [ -n "${VESTIBULE_SCREENSHOTS:-}" ]; then
    mkdir -p "$VESTIBULE_SCREENSHOTS"
    rm -f "$shots/probe.png"
    cp "$shots"/*.png "$VESTIBULE_SCREENSHOTS/"
  fi
}
