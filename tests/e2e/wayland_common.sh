# Sourced by the Wayland screenshot tests (under with-sway.sh or with-cage.sh): screenshots with
# grim, the compositor's view of the program's windows (swaymsg), and the picture checks shared
# with the X11 tests' way of judging pixels. Needs $work (prologue.sh) and sets $shots.
shots="$work/shots"
mkdir -p "$shots"

shot() { grim -t ppm "$shots/$1.ppm"; }
# "r g b" of one pixel of a screenshot.
rgb() { convert "$shots/$1.ppm" -format "%[fx:int(255*p{$2,$3}.r+.5)] %[fx:int(255*p{$2,$3}.g+.5)] %[fx:int(255*p{$2,$3}.b+.5)]" info:; }
# Waits for a condition, 10 s at most (or the seconds given first).
wait_for() { local limit=$1; shift; for _ in $(seq 1 $((limit * 20))); do "$@" && return 0; sleep 0.05; done; return 1; }
# Screenshots named $1 until the condition holds (10 s at most).
settle() { local name=$1; shift; for _ in $(seq 1 50); do shot "$name"; "$@" && return 0; sleep 0.2; done; return 1; }

# The compositor's windows titled exactly $1, as JSON objects (one a line).
windows_titled() { swaymsg -t get_tree | jq -c --arg t "$1" '.. | objects | select(.type? == "con" or .type? == "floating_con") | select(.name == $t)'; }
window_count() { windows_titled "$1" | grep -c . || true; }
has_window() { [ "$(window_count "$1")" -ge 1 ]; }

# The 640 x 480 area of a screenshot enlarged f times at (ox, oy), brought back to 640 x 480 by
# taking one pixel of each square.
area_of() {
  convert "$shots/$1.ppm" -crop "$((640 * f))x$((480 * f))+$ox+$oy" +repage "$shots/$1-crop.png"
  convert "$shots/$1-crop.png" -sample 640x480 "$shots/$1-area.png"
}
# Every square of the area is of one colour: sampled down and up again, the area is unchanged.
expect_squares() {
  area_of "$1"
  convert "$shots/$1-area.png" -sample "$((640 * f))x$((480 * f))" "$shots/$1-up.png"
  local differ; differ=$(compare -metric AE "$shots/$1-crop.png" "$shots/$1-up.png" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "$1: $differ pixels of the area are not in whole ${f} x ${f} squares"
}
# Black all round the area (the screen's corners and the pixels just outside the area's sides).
expect_black_border() {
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
  local differ; differ=$(compare -metric AE "$shots/$1-area.png" "WH_Data/$2" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "$1: the area is not $2 pixel for pixel ($differ differ)"
}
# The button at area (x, y) shows frame n of its strip, every pixel a square; with a width, only
# that many of its left columns are compared (the pointer, which the screenshot shows, rests on
# its right end).
button_frame_is() { # shot strip x y n [width]
  local fw h w; fw=$(( $(identify -format '%w' "WH_Data/$2.bmp") / 3 )); h=$(identify -format '%h' "WH_Data/$2.bmp")
  w=${6:-$fw}
  convert "WH_Data/$2.bmp" -crop "${w}x${h}+$((fw * $5))+0" +repage "$shots/want.png"
  convert "$shots/$1.ppm" -crop "$((w * f))x$((h * f))+$((ox + f * $3))+$((oy + f * $4))" +repage -sample "${w}x${h}" "$shots/seen.png"
  [ "$(compare -metric AE "$shots/want.png" "$shots/seen.png" null: 2>&1 || true)" = 0 ]
}
intro_shows() { area_of "$1"; local c; c=$(convert "$shots/$1-area.png" -format "%[fx:int(255*p{320,170}.r)]" info:); [ "$c" -gt 200 ]; }
# Red pixels (the selected name) in the middle band of the list.
red_row() {
  convert "$shots/$1.ppm" -crop "$((535 * f))x$((45 * f))+$((ox + f * 54))+$((oy + f * 170))" +repage -depth 8 rgb:- |
    od -An -v -tu1 -w3 | awk '{ if ($1 > 170 && $2 < 90 && $3 < 90) n++ } END { print n + 0 }'
}
menu_up() { [ "$(red_row "$1")" -ge $((100 * f * f)) ] && button_frame_is "$1" Install 254 305 0; }
# The screen point in the middle of area pixel (x, y).
at() { echo "$((ox + f * $1 + f / 2)) $((oy + f * $2 + f / 2))"; }
pointer_to() { swaymsg -q seat - cursor set "$1" "$2"; }
# The compositor draws the pointer into its screenshots: it waits at the screen's right edge,
# outside the area and away from the pixels the checks look at.
park_pointer() { local W H; read -r W H <<<"$screen_size"; pointer_to $((W - 1)) $((H / 4)); }
click_at() { pointer_to "$1" "$2"; swaymsg -q seat - cursor press button1; swaymsg -q seat - cursor release button1; }
# Waits (10 s at most) for the process to end; its status in $rc.
wait_end() { # pid what
  timeout 10 tail --pid="$1" -f /dev/null || fail "$2"
  rc=0; wait "$1" || rc=$?
}
