#!/usr/bin/env bash
# The real program: after each move of the selection, with no other input, the info pane and the
# button at the shared place come to show the selected entry, whether the glide ended before the
# quarter-second rest (one row up, a click on the row above) or after it (one row down, several
# rows); Enter then starts the entry they show. Judged by screenshots: a pane is compared with the
# one shown when the same entry was reached by a long glide.
# Usage (under with-xvfb.sh 800x600): pane_follows.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE
program=$(readlink -f "$1")
make_demo=$2
cache=$3
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"

# Entries whose neighbours differ in button and in Info; each starts a script that records its name.
sed 's/$/\r/' >WH_Data/list.txt <<'EOF'
[Wrenhollow]
Title=Pane test
<Alpha><WH_Data\bin><mark.sh alpha><N><r><><Alpha comes first and shows the Run button.>
<Beta><WH_Data\bin><mark.sh beta><N><I><><Beta installs something, so it shows Install instead.>
<Gamma><WH_Data\bin><mark.sh gamma><N><R><><Gamma runs at once; a third text, longer than the others, over two lines of the pane.>
<Delta><WH_Data\bin><mark.sh delta><N><I><><Delta, the fourth.>
<Epsilon><WH_Data\bin><mark.sh epsilon><N><r><><Epsilon closes the list with Run again.>
EOF
cat >WH_Data/bin/mark.sh <<'EOF'
#!/bin/sh
echo "$1" >>started.log
EOF
chmod +x WH_Data/bin/mark.sh

# The area's origin on the 800 x 600 screen, `button_is` and `screen_is_intro`.
source "$(dirname "$(readlink -f "$0")")/lib/menu_probes.sh"
# The pane (40,372)-(539,452) of a screenshot, as a picture of its own.
pane_of() { convert "$shots/$1.png" -crop "499x80+$((ox + 40))+$((oy + 372))" +repage "$work/pane-$1.png"; }
same_pane() { [ "$(compare -metric AE "$work/pane-$1.png" "$work/pane-$2.png" null: 2>&1 || true)" = 0 ]; }
dark_pane_pixels() {
  convert "$work/pane-$1.png" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '{ if ($1 < 100 && $2 < 100 && $3 < 100) n++ } END { print n + 0 }'
}
# A screenshot `name` showing the button `strip` and a pane with text that differs from the pane
# `not` (empty: any text).
shows() { # name strip not
  shot "$1"
  pane_of "$1"
  button_is "$1" "$2" && [ "$(dark_pane_pixels "$1")" -ge 100 ] && { [ -z "$3" ] || ! same_pane "$1" "$3"; }
}
# A screenshot `name` showing the button `strip` and exactly the pane `like`.
shows_pane_of() { # name strip like
  shot "$1"
  pane_of "$1"
  button_is "$1" "$2" && same_pane "$1" "$3"
}
settle_pane() { # what name strip not: waits for `shows`, with a deadline
  local what=$1; shift
  wait_for 5 shows "$@" || fail "$what: the pane and the $2 button did not follow"
  echo "  $what: the pane and the $2 button"
}
settle_like() { # what name strip like: waits for `shows_pane_of`, with a deadline
  local what=$1; shift
  wait_for 5 shows_pane_of "$@" || fail "$what: the pane or the $2 button stayed behind"
  echo "  $what: the pane and the $2 button of the selected entry"
}

start=$(date +%s)
"$program" >"$work/out.log" 2>&1 &
menu=$!
wait_for 10 xdotool search --name '^Moonweir$' >/dev/null || fail "no window"
xdotool mousemove 2 2
wait_for 20 screen_is_intro || fail "the intro picture did not come"
xdotool mousemove 400 300 click 1 mousemove 2 2
settle_pane "the menu opens on Alpha" alpha Run ""

# Long glides, ending after the rest: each entry's pane as it shows after a glide through it.
xdotool key Down
settle_pane "one row down, to Beta" beta Install alpha
xdotool key Down
settle_pane "one row down, to Gamma" gamma Run beta

# Short glides, ending before the rest: the pane and the button still follow, with no other input.
xdotool key Up
settle_like "one row up, to Beta" beta-up Install beta
xdotool key Down
settle_like "one row down, back to Gamma" gamma-again Run gamma
# The top row of the list (area y 125 to 169) holds the entry before the selection.
xdotool mousemove $((ox + 300)) $((oy + 145)) click 1 mousemove 2 2
settle_like "a click on the row above, to Beta" beta-click Install beta

# Enter starts the entry the pane and the button show.
xdotool key Return
wait_for 10 grep -qx beta started.log || fail "Enter did not start Beta (started: $(cat started.log 2>/dev/null))"
echo "  Enter started Beta"

# Several rows down: the last entry.
xdotool key End
settle_pane "several rows, to Epsilon" epsilon Run beta

kill -0 "$menu" || fail "the menu closed"
if [ -n "${VESTIBULE_SCREENSHOTS:-}" ]; then
  mkdir -p "$VESTIBULE_SCREENSHOTS"
  cp "$shots"/*.png "$VESTIBULE_SCREENSHOTS/"
  echo "screenshots kept in $VESTIBULE_SCREENSHOTS"
fi
echo "PASS in $(($(date +%s) - start)) s"
