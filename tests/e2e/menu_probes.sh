# Sourced by the screenshot tests of the menu on an 800 x 600 screen: screenshots of the root
# window into $shots, the pixels of the 640 x 480 area in them (its origin is (80, 60)), and what
# each screen shows (the intro picture's moon, the title, the red selected name, the info text, a
# button's normal picture). Needs $shots and `fail` (menu_work.sh); run in the work folder.
ox=80; oy=60
shot() { import -window root "$shots/$1.png"; }
# "r g b" of one pixel of a screenshot.
rgb() {
  convert "$shots/$1.png" -format "%[fx:int(255*p{$2,$3}.r+.5)] %[fx:int(255*p{$2,$3}.g+.5)] %[fx:int(255*p{$2,$3}.b+.5)]" info:
}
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
  mean=$(convert "$shots/$1.png" -crop "640x480+$ox+$oy" +repage -format '%[fx:int(1000*mean)]' info:)
  [ "$mean" -gt 30 ] || fail "$1: the area is dark (mean $mean of 1000)"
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
# Takes screenshots named $1 until `check $1` passes, for at most 10 s: a loaded machine may take
# longer than usual to glide and repaint. The expectations that follow report what is wrong when
# it never passes.
settle_on() { # shot check...
  local name=$1; shift
  for _ in $(seq 1 50); do
    shot "$name"
    "$@" "$name" && return 0
    sleep 0.2
  done
  return 0
}
menu_shows() { # shot: the title, the selected caption and Install
  [ "$(title_pixels "$1")" -ge 200 ] && [ "$(red_pixels "$1")" -ge 100 ] && button_is "$1" Install
}
entry_shows() { # shot strip: a selected entry with its info text and its button
  [ "$(red_pixels "$2")" -ge 100 ] && [ "$(dark_info_pixels "$2")" -ge 300 ] && button_is "$2" "$1"
}
wait_for() { # seconds condition...
  local limit=$1; shift
  for _ in $(seq 1 $((limit * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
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
key() { xdotool key "$@"; sleep 0.05; }
