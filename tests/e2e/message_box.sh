#!/usr/bin/env bash
# The toolkit's own message box on a desktop without zenity (PATH holds none) and without the X
# core fonts: 24-bit pictures show their boxes one after the other, each on screen (checked by a
# screenshot of the box's own colours) and ended by a key, before the menu's window shows and above
# it; after them the window has the keyboard again. A signal while a box is up ends the program
# with status 0 within 1 s.
# Usage (under with-xvfb.sh 800x600): message_box.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE
program=$(readlink -f "$1")
make_demo=$2
cache=$3
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
source "$(dirname "$(readlink -f "$0")")/lib/menu_probes.sh"
use_demo_copy "$cache" "$make_demo"
mkdir -p "$work/bin"
title=$(basename "$program")
good="$work/good.bmp"
cp WH_Data/anim.bmp "$good"
# A picture in 24 bits: the program says so in two boxes each time it loads it.
break_picture() { convert -size 64x48 xc:'#336699' -type TrueColor "BMP3:WH_Data/$1"; }

start_menu() {
  rm -f "$VESTIBULE_REGISTRY" # the video first, every time
  # Nothing on PATH: no zenity or any other helper can show the box for the program.
  PATH="$work/bin" "$program" >"$work/out.log" 2>&1 &
  menu=$!
}
# A box on screen now other than `old`: its id.
new_box() { # old
  xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vx "${1:-none}" | head -n1 | grep .
}
box_or_end() { new_box "$1" >/dev/null || process_ended "$menu"; }
# Waits up to 10 s for a box on screen that is not `old`; its id in $box.
wait_for_box() { # what old
  wait_for 10 box_or_end "${2:-}" || fail "$1: no message box came"
  box=$(new_box "${2:-}") || fail "$1: the program ended instead"
}
# The box's colours in a screenshot, counted in one pass: $strip pixels of its button strip and
# $focus pixels of the OK button's focus edge.
count_box_colours() { # shot
  read -r strip focus < <(convert "$shots/$1.png" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '{ c = $1 " " $2 " " $3; if (c == "240 240 240") s++; else if (c == "0 120 215") f++ } END { print s + 0, f + 0 }')
}
# Whether a screenshot shows a box (quietly).
box_drawn() { # shot
  count_box_colours "$1"
  [ "$strip" -gt 3000 ] && [ "$focus" -gt 100 ]
}
expect_box_shown() { # shot
  settle "$1" box_drawn "$1" || true # the lines below say what is missing
  [ "$strip" -gt 3000 ] || fail "$1: the box's button strip is not on screen ($strip pixels)"
  [ "$focus" -gt 100 ] || fail "$1: the OK button's focus edge is not on screen ($focus pixels)"
  echo "  $1: on screen (strip $strip pixels, focus edge $focus pixels)"
}
# Answers `count` boxes, one after the other, with Return and Escape in turn.
answer_boxes() { # what count
  local answered=0 box=""
  while [ "$answered" -lt "$2" ]; do
    wait_for_box "$1: box $((answered + 1))" "$box"
    expect_box_shown "$1-box-$((answered + 1))"
    if [ $((answered % 2)) -eq 0 ]; then xdotool key Return; else xdotool key Escape; fi
    answered=$((answered + 1))
  done
}
expect_silent_stderr() {
  grep -q "Only 8 bit DIBs are supported" "$work/out.log" && fail "a box's text went to stderr instead" || true
}

# Before the window shows: the first picture and the video screen each load the 24-bit anim.bmp.
break_picture anim.bmp
start_menu
answer_boxes "anim.bmp" 4
wait_for_window "after the anim.bmp boxes"
# The window shows once every load is done: no box comes after it, and the last one goes.
no_box() { ! new_box "" >/dev/null; }
wait_for 10 no_box || fail "a box is still on screen"
expect_silent_stderr
kill -TERM "$menu"
wait "$menu" || fail "the program ended with status $?"
menu=""
echo "  anim.bmp: 4 boxes shown in turn and ended by Return and Escape"

# Over the full-screen window: the video ends and the intro picture is in 24 bits. The boxes come
# above the window; then the window has the mouse and keyboard back: a click opens the menu and
# Escape ends the program.
cp "$good" WH_Data/anim.bmp
break_picture intro.bmp
start_menu
wait_for_window "intro.bmp"
main=$window
answer_boxes "intro.bmp over the window" 2
focused_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
wait_for 10 focused_on "$main" || fail "the menu's window did not get the keyboard focus back"
# A click on the intro picture opens the menu, where Escape ends the program.
xdotool mousemove 400 300 click 1
settle menu menu_shows menu || fail "the click on the intro picture did not open the menu"
xdotool key Escape
wait_for 4 process_ended "$menu" || fail "Escape after the boxes did not end the program"
rc=0
wait "$menu" || rc=$?
menu=""
[ "$rc" -eq 0 ] || fail "Escape after the boxes: status $rc"
expect_silent_stderr
echo "  intro.bmp: 2 boxes above the full-screen window; a click and Escape after them end the program"

# A signal while a box is up ends the program (every box still to come is answered at once):
# above the window within 1 s; before the window shows, as soon as the start is done (the window
# made, the video opened), as any signal during the start: the limit leaves time for that.
slowest=0
for run in "TERM anim.bmp" "INT anim.bmp" "HUP intro.bmp" "TERM intro.bmp"; do
  read -r sig where <<<"$run"
  cp "$good" WH_Data/anim.bmp
  [ "$where" = anim.bmp ] && break_picture anim.bmp
  start_menu
  wait_for_box "box before SIG$sig" ""
  sent=$(date +%s%N)
  kill -"$sig" "$menu"
  wait_for "$(scaled 5)" process_ended "$menu" || true # the time it took says whether it was in time
  took=$((($(date +%s%N) - sent) / 1000000))
  rc=0
  wait "$menu" || rc=$?
  menu=""
  [ "$rc" -eq 0 ] || fail "SIG$sig during a box ($where): status $rc"
  limit=$(scaled 1000)
  [ "$where" = anim.bmp ] && limit=$(scaled 3000)
  [ "$took" -le "$limit" ] || fail "SIG$sig during a box ($where) took $took ms"
  [ "$took" -gt "$slowest" ] && slowest=$took
  echo "  SIG$sig during a box of $where: status 0 after $took ms"
done
echo "PASS: the message boxes are the program's own; the slowest signal took $slowest ms"
