#!/usr/bin/env bash
# `vestibule --check --pictures` against the real menu: on a screen exactly the size of the enlarged
# area, a screenshot of the menu at each moment the pictures show equals the matching PNG pixel for
# pixel (the intro picture, the menu, each entry selected, each button's three frames, and every
# message box, captured as its own window). The moments are replayed in the page's order. The intro
# video's pictures are left out here: a screenshot cannot be timed to one picture of a playing video.
# Usage (under with-xvfb.sh {640*F}x{480*F}):
#   pictures.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE FACTOR VARIANT
# VARIANT: demo (the demo as it is), menu24 (main_01.bmp saved in 24 bits: two boxes, then the menu
# over the intro picture), long (a long title, long names and a long info text; Run.bmp missing).
program=$(readlink -f "$1")
make_demo=$2
cache=$3
f=$4
variant=$5
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
title=$(basename "$program")

case "$variant" in
  demo) ;;
  menu24) convert WH_Data/main_01.bmp -type TrueColor "BMP3:WH_Data/main_01.bmp" ;;
  long)
    rm WH_Data/Run.bmp
    python3 - <<'PY'
import re
p = "WH_Data/list.txt"
s = open(p, encoding="latin-1").read()
s = re.sub(r"(?m)^Title=.*$", "Title=" + "A very long title that does not fit the menu's width at all", s, count=1)
s = s.replace("Hello Moonweir", "Hello Moonweir with a name far too long for its row")
s = s.replace("Says hello", "Says hello " + "and goes on talking " * 12)
open(p, "w", encoding="latin-1").write(s)
PY
    ;;
  *) fail "unknown variant $variant" ;;
esac

pics="$work/pictures"
# Everything in the checked folder but what this test writes there itself.
listing() { find "$work" -mindepth 1 \( -path "$pics" -o -name 'check.*' \) -prune -o -printf '%p %s %T@\n' | sort | md5sum; }
: >"$work/check.txt"; : >"$work/check.err"
before=$(listing)
set +e
"$program" --check "$work" --pictures "$pics" --scale "$f" >"$work/check.txt" 2>"$work/check.err"
status=$?
set -e
[ "$status" -le 1 ] || fail "--check --pictures ended with status $status: $(cat "$work/check.err")"
[ -s "$work/check.err" ] && fail "--check --pictures said on stderr: $(cat "$work/check.err")"
[ "$before" = "$(listing)" ] || fail "--check --pictures wrote into or changed the checked folder"
mapfile -t moments < <(grep -o '<div class="moment" id="[^"]*"' "$pics/index.html" | sed 's/.*id="\([^"]*\)"/\1/' | grep -v '^box-' | grep -v '^video-')
[ "${#moments[@]}" -ge 5 ] || fail "the page lists only ${#moments[@]} moments"
echo "variant $variant at ${f}x: ${#moments[@]} moments, status $status"

shots="$work/shots"
mkdir -p "$shots"
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# Screenshots until the screen equals the moment's picture (10 s at most).
expect_screen() { # moment
  local limit=$(($(date +%s) + 10)) d
  for (( ; ; )); do
    import -window root "$shots/$1.png"
    d=$(differ "$shots/$1.png" "$pics/$1.png")
    [ "$d" = 0 ] && { echo "  $1: equal"; return 0; }
    [ "$(date +%s)" -le "$limit" ] || fail "$1: the screen differs from $1.png in $d pixels"
    kill -0 "$menu" 2>/dev/null || fail "$1: the menu ended"
    sleep 0.1
  done
}
at() { echo "$((f * $1)) $((f * $2))"; }
rest=$(at 5 5)
boxes_seen=0
# The message boxes up now, each compared with the next box picture and answered with Return.
answer_boxes() {
  local box
  for (( ; ; )); do
    box=""
    for _ in $(seq 1 10); do
      box=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1 || true)
      [ -n "$box" ] && break
      sleep 0.1
    done
    [ -n "$box" ] || return 0
    boxes_seen=$((boxes_seen + 1))
    local want="$pics/box-$boxes_seen.png" d=""
    [ -f "$want" ] || fail "a message box came that the pictures do not show (box $boxes_seen)"
    for _ in $(seq 1 50); do
      import -window "$box" "$shots/box-$boxes_seen.png" 2>/dev/null || true
      d=$(differ "$shots/box-$boxes_seen.png" "$want")
      [ "$d" = 0 ] && break
      sleep 0.1
    done
    [ "$d" = 0 ] || fail "box $boxes_seen differs from box-$boxes_seen.png in $d pixels"
    echo "  box $boxes_seen: equal"
    xdotool key Return
    for _ in $(seq 1 50); do
      xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -qx "$box" || break
      sleep 0.1
    done
  done
}

"$program" --scale "$f" >"$work/out.log" 2>&1 &
menu=$!
xdotool mousemove $rest
entries=0
for m in "${moments[@]}"; do
  case "$m" in
    intro) expect_screen intro ;;
    menu)
      xdotool mousemove $rest click 1
      answer_boxes
      expect_screen menu ;;
    quit-1 | install-1 | run-1) expect_screen "$m" ;;
    quit-2) xdotool mousemove $(at 551 366); expect_screen "$m" ;;
    install-2 | run-2) xdotool mousemove $(at 257 308); expect_screen "$m" ;;
    quit-3 | install-3 | run-3)
      xdotool mousedown 1; expect_screen "$m"
      xdotool mousemove $rest mouseup 1 ;;
    entry-*)
      [ "$entries" -gt 0 ] && xdotool key Down
      entries=$((entries + 1))
      expect_screen "$m" ;;
    *) fail "a moment the test does not know: $m" ;;
  esac
done
[ "$boxes_seen" = "$(grep -c '<div class="moment" id="box-' "$pics/index.html" || true)" ] ||
  fail "the menu showed $boxes_seen boxes, the pictures $(grep -c 'id="box-' "$pics/index.html")"
echo "every moment equal at ${f}x ($entries entries, $boxes_seen boxes)"
