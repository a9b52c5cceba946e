#!/usr/bin/env bash
# The portable folder on this machine (run under tests/e2e/with-xvfb.sh 800x600): with an
# LD_LIBRARY_PATH that names the machine's own copies, the menu still loads SDL2, FreeType,
# fontconfig and SQLite from the folder (read from /proc/PID/maps of the running menu), the video
# module from the folder with FFmpeg inside it (no libavcodec of the machine's while the video
# plays) and its fonts from the folder; the same after the folder was moved and the program is
# reached through a symlink. Prints the peak memory of each run until the intro video has ended.
# Usage: check-here.sh FOLDER DEMO   (FOLDER: the unpacked folder, which it moves)
set -euo pipefail
folder=$(readlink -f "$1")
demo=$(readlink -f "$2")
work=$(mktemp -d)
menu=""
cleanup() {
  [ -n "$menu" ] && kill "$menu" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
wait_for() { # seconds condition...
  local limit=$1
  shift
  for _ in $(seq 1 $((limit * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
cp -r "$demo/WH_Data" "$work/WH_Data"
machine_libraries=/usr/lib/x86_64-linux-gnu:/lib/x86_64-linux-gnu

maps_has() { grep -q -- "$1" "/proc/$menu/maps" 2>/dev/null; }
# Every mapped file whose name matches, as "path" lines.
mapped() { awk -v pattern="$1" '$6 ~ pattern { print $6 }' "/proc/$menu/maps" | sort -u; }
expect_inside() { # what pattern folder: every mapped match lies in the folder, and there is one
  local files
  files=$(mapped "$2")
  [ -n "$files" ] || {
    fail "$1 is not loaded"
    return
  }
  while read -r file; do
    case "$file" in
      "$3"/*) ;;
      *) fail "$1 comes from $file, not from the folder" ;;
    esac
  done <<<"$files"
  echo "  $1: $(sed "s|^$3/||" <<<"$files" | tr '\n' ' ')"
}
# The intro picture's moon, in the middle at the top (the screen is 800 x 600, the picture at 80,60).
intro_shows() {
  import -window root "$work/probe.png" 2>/dev/null || return 1
  local c
  c=$(convert "$work/probe.png" -format "%[fx:int(255*p{400,230}.r)] %[fx:int(255*p{400,230}.g)]" info:)
  set -- $c
  [ "$1" -gt 200 ] && [ "$2" -gt 200 ]
}
font_mapped() { maps_has 'LiberationSans'; }
video_mapped() { maps_has '/lib/vestibule/video\.so'; }

# One run of the menu from `program` (a path that leads to the folder's program), checked against
# `expected`, the folder it must load everything from.
run_menu() { # label program expected
  echo "$1"
  rm -f "$work/registry.sqlite"
  (cd "$work" && exec env LD_LIBRARY_PATH="$machine_libraries" VESTIBULE_REGISTRY="$work/registry.sqlite" \
    TMP="$work" "$2" >"$work/out.log" 2>&1) &
  menu=$!
  wait_for 20 video_mapped || {
    fail "the video module was never loaded"
    grep -v '^ALSA lib' "$work/out.log" | tail -n 5
    kill "$menu"
    menu=""
    return
  }
  expect_inside "the video module" '/vestibule/video\.so$' "$3"
  local ffmpeg
  ffmpeg=$(mapped 'lib(avcodec|avutil|swscale|swresample)')
  [ -z "$ffmpeg" ] || fail "FFmpeg libraries of the machine's are loaded: $ffmpeg"
  for library in libSDL2 libfreetype libfontconfig libsqlite3 libexpat libpng16; do
    expect_inside "$library" "/$library[^/]*\\.so" "$3"
  done
  wait_for 30 intro_shows || fail "the intro picture did not come after the video"
  echo "  peak memory until the video had ended: $(awk '/VmHWM/ { print $2, $3 }' "/proc/$menu/status")"
  xdotool mousemove 400 300 click 1 mousemove 2 2
  wait_for 10 font_mapped || fail "no Liberation Sans face was opened for the menu"
  expect_inside "the menu's fonts" 'LiberationSans' "$3"
  kill "$menu"
  wait "$menu" 2>/dev/null || true
  menu=""
}

run_menu "The folder where it was unpacked, with LD_LIBRARY_PATH=$machine_libraries:" \
  "$folder/vestibule" "$folder"

moved=$work/elsewhere/renamed
mkdir -p "$work/elsewhere"
mv "$folder" "$moved"
ln -s "$moved/vestibule" "$work/vestibule-link"
run_menu "The folder moved to $moved, the program started through a symlink:" "$work/vestibule-link" "$moved"
mv "$moved" "$folder"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: the folder loads its own libraries, module and fonts, moved or not"
