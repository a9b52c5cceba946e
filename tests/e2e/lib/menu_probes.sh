# Sourced after prologue.sh by the screenshot tests of the menu on an 800 x 600 screen: the pixels of
# the 640 x 480 area in screenshots (its origin is (80, 60)), and what each screen shows (the intro
# picture's moon, the title, the red selected name, the info text, a button's normal picture).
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
key() { xdotool key "$@"; sleep 0.05; }
# Takes screenshots named `shot` until the check passes, for up to 10 s; the expectations that follow
# on the last screenshot say what is wrong when it never did.
settle_on() { settle "$@" || true; }
