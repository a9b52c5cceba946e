# Sourced by the screenshot tests of the enlarged picture (X11 and Wayland): the 640 x 480 area of a
# screenshot shown f times as large at (ox, oy), judged pixel by pixel. Needs $shots, $work, $f, $ox,
# $oy and $screen_size ("W H"), `rgb`, `fail` and $shot_ext (prologue.sh), $shot the screenshot `expect_black_border` looks at, and windowed=1 skips the border (a
# window has the desktop round it, not black).
# The area of a screenshot brought back to 640 x 480 by taking one pixel of each square.
area_of() {
  convert "$shots/$1.$shot_ext" -crop "$((640 * f))x$((480 * f))+$ox+$oy" +repage "$work/$1-crop.png"
  convert "$work/$1-crop.png" -sample 640x480 "$work/$1-area.png"
}
# Every square of the area is of one colour: sampled down and up again, the area is unchanged.
expect_squares() {
  area_of "$1"
  convert "$work/$1-area.png" -sample "$((640 * f))x$((480 * f))" "$work/$1-up.png"
  local differ; differ=$(compare -metric AE "$work/$1-crop.png" "$work/$1-up.png" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "$1: $differ pixels of the area are not in whole ${f} x ${f} squares"
}
# Black all round the area (the screen's corners and the pixels just outside the area's sides).
expect_black_border() {
  [ "${windowed:-0}" = 1 ] && return 0
  local W H; read -r W H <<<"$screen_size"
  for p in "0 0" "$((W - 1)) $((H - 1))" "$((ox - 1)) $((oy + 240 * f))" "$((ox + 640 * f)) $((oy + 240 * f))"; do
    set -- $p
    [ "$1" -ge 0 ] && [ "$1" -lt "$W" ] || continue
    local c; c=$(rgb "$shot" "$1" "$2")
    [ "$c" = "0 0 0" ] || fail "$shot: ($1,$2) is $c, not black"
  done
}
# The area of the last area_of is the bitmap pixel for pixel.
expect_is_bitmap() { # shot bmp
  local differ; differ=$(compare -metric AE "$work/$1-area.png" "WH_Data/$2" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "$1: the area is not $2 pixel for pixel ($differ differ)"
}
# The button at area (x, y) shows frame n of its strip, every pixel a square; with a width, only
# that many of its left columns are compared (a pointer drawn into the screenshot may rest on its
# right end).
button_frame_is() { # shot strip x y n [width]
  local fw h w; fw=$(( $(identify -format '%w' "WH_Data/$2.bmp") / 3 )); h=$(identify -format '%h' "WH_Data/$2.bmp")
  w=$fw
  [[ "${6:-}" =~ ^[0-9]+$ ]] && w=$6
  convert "WH_Data/$2.bmp" -crop "${w}x${h}+$((fw * $5))+0" +repage "$work/want.png"
  convert "$shots/$1.$shot_ext" -crop "$((w * f))x$((h * f))+$((ox + f * $3))+$((oy + f * $4))" +repage -sample "${w}x${h}" "$work/seen.png"
  [ "$(compare -metric AE "$work/want.png" "$work/seen.png" null: 2>&1 || true)" = 0 ]
}
# The intro picture's moon, in the middle at the top of the area.
intro_shows() { # [shot]
  local s=${1:-intro} c
  area_of "$s"
  c=$(convert "$work/$s-area.png" -format "%[fx:int(255*p{320,170}.r)]" info:)
  [ "$c" -gt 200 ]
}
# Red pixels (the selected name) in the middle band of the list.
red_row() { # shot
  convert "$shots/$1.$shot_ext" -crop "$((535 * f))x$((45 * f))+$((ox + f * 54))+$((oy + f * 170))" +repage -depth 8 rgb:- |
    od -An -v -tu1 -w3 | awk '{ if ($1 > 170 && $2 < 90 && $3 < 90) n++ } END { print n + 0 }'
}
# The screen point in the middle of area pixel (x, y).
at() { echo "$((ox + f * $1 + f / 2)) $((oy + f * $2 + f / 2))"; }
