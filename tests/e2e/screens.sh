#!/usr/bin/env bash
# The real program on the demo content, from its start to a launched program, checked by screenshots
# of each screen (black border, picture in the middle, the title's colour, the red selected name, the
# info text, the right button) and by the files the launched programs write.
# Usage (under with-xvfb.sh 800x600): screens.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE
# DEMO_CACHE keeps the generated demo between runs; each run works on a copy of it.
# With VESTIBULE_SCREENSHOTS=/some/folder the screenshots are kept there.
program=$(readlink -f "$1")
make_demo=$2
cache=$3
source "$(dirname "$(readlink -f "$0")")/prologue.sh"
use_demo_copy "$cache" "$make_demo"

# The screen is 800 x 600: the area's origin is (80, 60).
ox=80; oy=60
# How many pixels of a rectangle of a screenshot (area coordinates x y w h) pass an awk test on r, g, b.
count() { # shot x y w h test
  convert "$shots/$1.png" -crop "$4x$5+$((ox + $2))+$((oy + $3))" +repage -depth 8 rgb:- |
    od -An -v -tu1 -w3 | awk "{ r = \$1; g = \$2; b = \$3; if ($6) n++ } END { print n + 0 }"
}
expect_black() { # shot x y (screen coordinates)
  local c; c=$(rgb "$1" "$2" "$3")
  [ "$c" = "0 0 0" ] || fail "$1: ($2,$3) is $c, not black"
}
expect_border() { # shot: black all round the centred area
  for p in "0 0" "799 599" "79 300" "720 300" "400 59" "400 540" "79 59" "720 540"; do
    expect_black "$1" $p
  done
}
expect_picture() { # shot: the area is not black (its mean brightness, 0 to 1000)
  local mean
  mean=$(mean_brightness "$1" $ox $oy 640 480)
  [ "$mean" -gt 30 ] || fail "$1: the area is dark (mean $mean of 1000)"
}
# Whether a screenshot shows a picture in the area and black round it (quietly).
picture_in_border() { # shot
  local p
  for p in "0 0" "799 599" "79 300" "720 300" "400 59" "400 540" "79 59" "720 540"; do
    [ "$(rgb "$1" $p)" = "0 0 0" ] || return 1
  done
  [ "$(mean_brightness "$1" $ox $oy 640 480)" -gt 30 ]
}
expect_at_least() { # what value minimum
  [ "$2" -ge "$3" ] || fail "$1: $2, expected at least $3"
  echo "  $1: $2"
}
# The button at the shared place is the given strip's normal frame, pixel for pixel.
expect_button() { # shot strip
  local frame; frame=$(identify -format '%w' "WH_Data/$2.bmp")
  frame=$((frame / 3))
  local h; h=$(identify -format '%h' "WH_Data/$2.bmp")
  convert "WH_Data/$2.bmp" -crop "${frame}x${h}+0+0" +repage "$work/expected.png"
  convert "$shots/$1.png" -crop "${frame}x${h}+$((ox + 254))+$((oy + 305))" +repage "$work/seen.png"
  local differ
  differ=$(compare -metric AE "$work/expected.png" "$work/seen.png" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "$1: the button is not $2 ($differ pixels differ)"
  echo "  $1: the $2 button"
}
# Whether the button at the shared place is the strip's normal frame (quietly).
button_is() { # shot strip
  local frame h
  frame=$(( $(identify -format '%w' "WH_Data/$2.bmp") / 3 ))
  h=$(identify -format '%h' "WH_Data/$2.bmp")
  convert "WH_Data/$2.bmp" -crop "${frame}x${h}+0+0" +repage "$work/expected.png"
  convert "$shots/$1.png" -crop "${frame}x${h}+$((ox + 254))+$((oy + 305))" +repage "$work/seen.png"
  [ "$(compare -metric AE "$work/expected.png" "$work/seen.png" null: 2>&1 || true)" = 0 ]
}
menu_shows() { # shot: the title, the selected caption and Install
  [ "$(title_pixels "$1")" -ge 200 ] && [ "$(red_pixels "$1")" -ge 100 ] && button_is "$1" Install
}
entry_shows() { # shot strip: a selected entry with its info text and its button
  [ "$(red_pixels "$2")" -ge 100 ] && [ "$(dark_info_pixels "$2")" -ge 300 ] && button_is "$2" "$1"
}
screen_is_intro() { # the moon of the intro picture, in the middle at the top
  shot probe
  local c; c=$(rgb probe $((ox + 320)) $((oy + 170)))
  set -- $c
  [ "$1" -gt 200 ] && [ "$2" -gt 200 ]
}
title_pixels() { count "$1" 14 8 611 75 "r > 200 && g > 180 && g < 240 && b > 100 && b < 190"; }
red_pixels() { count "$1" 54 170 535 45 "r > 170 && g < 90 && b < 90"; }
dark_info_pixels() { count "$1" 40 372 499 80 "r < 100 && g < 100 && b < 100"; }

start=$(date +%s)
"$program" >"$work/out.log" 2>&1 &
menu=$!
wait_for_window "the start"
# Keep the pointer off the pictures: started programs put their windows in the middle.
xdotool mousemove 2 2

# 1. The video plays in the middle of the black screen. (Each `settle` waits for what the screen
# should show; when it never comes, the expectations after it on the last screenshot say what is wrong.)
settle 1-video picture_in_border || true
echo "screen 1: the video"
expect_border 1-video
expect_picture 1-video

# 2. Its end leads to the intro picture.
wait_for 15 screen_is_intro || fail "the intro picture did not come"
shot 2-intro
echo "screen 2: the intro picture"
expect_border 2-intro
expect_picture 2-intro

# 3. A click opens the menu: the title, the first entry (a caption) in red, its info, Install.
xdotool mousemove 400 300 click 1 mousemove 2 2
settle 3-menu menu_shows || true
echo "screen 3: the menu"
expect_border 3-menu
expect_picture 3-menu
expect_at_least "title pixels in its colour" "$(title_pixels 3-menu)" 200
expect_at_least "red pixels of the selected name" "$(red_pixels 3-menu)" 100
expect_button 3-menu Install

# 4. The letter G: Guestbook, a program started at once with the Run button; Enter starts it.
# (One key, one long glide: the info pane follows a paint that comes more than 250 ms after the
# choice, and a glide cut short by a second key on a slow machine may end before that.)
xdotool key g
settle 4-guestbook entry_shows Run || true
echo "screen 3: Guestbook selected"
expect_at_least "red pixels of the selected name" "$(red_pixels 4-guestbook)" 100
expect_at_least "dark pixels of the info text" "$(dark_info_pixels 4-guestbook)" 300
expect_button 4-guestbook Run
xdotool key Return
wait_for 10 test -s moonweir-guestbook.log || fail "Guestbook did not run"
echo "  Guestbook wrote: $(tail -n1 moonweir-guestbook.log)"
kill -0 "$menu" || fail "the menu closed after a start at once"

# 5. The letter S: Star Pack Setup, started after the menu has closed, with the Install button.
xdotool mousemove 2 2
xdotool key s
settle 5-starpack entry_shows Install || true
echo "screen 3: Star Pack Setup selected"
expect_at_least "dark pixels of the info text" "$(dark_info_pixels 5-starpack)" 300
expect_button 5-starpack Install
[ ! -e StarPack ] || fail "Star Pack installed before it was chosen"
xdotool key Return
rc=0
timeout 10 tail --pid="$menu" -f /dev/null || fail "the menu did not close"
wait "$menu" || rc=$?
menu=""
[ "$rc" -eq 0 ] || fail "the menu ended with $rc"
wait_for 10 test -f StarPack/Vega.txt || fail "Star Pack Setup did not run after the menu closed"
echo "  after the menu closed, Star Pack Setup wrote: $(ls StarPack | tr '\n' ' ')"

if [ -n "${VESTIBULE_SCREENSHOTS:-}" ]; then
  mkdir -p "$VESTIBULE_SCREENSHOTS"
  rm -f "$shots/probe.png"
  cp "$shots"/*.png "$VESTIBULE_SCREENSHOTS/"
  echo "screenshots kept in $VESTIBULE_SCREENSHOTS"
fi
echo "PASS in $(($(date +%s) - start)) s"
