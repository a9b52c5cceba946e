# Sourced first by every end-to-end script: strict mode, a work folder removed at the end (with the
# menu's process and anything else the script left running), `fail`, and the one set of waits and
# screenshots the scripts share, on X11 and on Wayland. Every wait here waits for a condition and
# gives up at a deadline: a script never sleeps for a time and then looks.
#   work          a fresh folder; the program's output goes to $work/out.log by convention
#   shots         where `shot` writes its screenshots ($work/shots), as $shot_ext files
#   menu          the pid of the menu while it runs ("" once it has been waited for)
#   on_fail       a function, when a script defines one: more to show when it fails
set -euo pipefail
work=$(mktemp -d)
shots="$work/shots"
mkdir -p "$shots"
menu=""
cleanup() {
  [ -n "$menu" ] && kill -KILL "$menu" 2>/dev/null || true
  local jobs
  jobs=$(jobs -p)
  [ -z "$jobs" ] || kill $jobs 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Says what failed, shows what the program said and keeps the screenshots in $VESTIBULE_SCREENSHOTS
# when that is set; ends the script with status 1.
fail() {
  echo "FAIL: $*"
  if [ -s "$work/out.log" ]; then
    echo "--- the program said:"
    grep -v "^ALSA lib" "$work/out.log" | tail -n 20
  fi
  if declare -F on_fail >/dev/null; then on_fail || true; fi
  if [ -n "${VESTIBULE_SCREENSHOTS:-}" ]; then
    mkdir -p "$VESTIBULE_SCREENSHOTS" && cp "$shots"/*.png "$VESTIBULE_SCREENSHOTS/" 2>/dev/null || true
  fi
  exit 1
}

# Runs the condition until it succeeds (status 0) or `seconds` have passed (status 1). The pause
# between tries ($wait_step, default 10 ms) only spaces them out: the outcome is the condition's.
wait_for() { # seconds condition...
  local limit=$(($(date +%s%N) + $1 * 1000000000))
  shift
  until "$@"; do
    [ "$(date +%s%N)" -lt "$limit" ] || return 1
    sleep "${wait_step:-0.01}"
  done
}

# Whether the process has ended (gone, or a zombie not yet waited for).
process_ended() { # pid
  kill -0 "$1" 2>/dev/null || return 0
  [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" = Z ]
}

# The id of the first visible window whose title is exactly `title`; status 1 when there is none.
visible_window() { # title
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$id" ] && echo "$id"
}
# Whether a window titled `title` exists (shown or not yet).
window_exists() { xdotool search --name "^$1\$" >/dev/null 2>&1; }
# Waits up to 10 s for a visible window titled `title` (default: the menu's); its id in $window.
wait_for_window() { # what [title]
  local title=${2:-Moonweir}
  wait_for 10 visible_window "$title" >/dev/null || fail "$1: no window titled $title came"
  window=$(visible_window "$title")
}

# A screenshot of the whole display as $shots/NAME.$shot_ext: by the X server's own means (png), or
# on Wayland (wayland_common.sh sets screen_grabber=grim) by the compositor's (ppm, the quickest).
screen_grabber=${screen_grabber:-import}
shot_ext=${shot_ext:-png}
shot() { # name
  case "$screen_grabber" in
  grim) grim -t ppm "$shots/$1.$shot_ext" ;;
  *) import -window root "$shots/$1.$shot_ext" ;;
  esac
}
# "r g b" of the pixel (x, y) of a screenshot.
rgb() { # name x y
  convert "$shots/$1.$shot_ext" -format "%[fx:int(255*p{$2,$3}.r+.5)] %[fx:int(255*p{$2,$3}.g+.5)] %[fx:int(255*p{$2,$3}.b+.5)]" info:
}
# The mean brightness (0 to 1000) of a rectangle of a screenshot.
mean_brightness() { # name x y w h
  convert "$shots/$1.$shot_ext" -crop "$4x$5+$2+$3" +repage -format '%[fx:int(1000*mean)]' info:
}
# Takes screenshots named NAME until `condition...` passes (it names the screenshot it looks at,
# usually NAME), for up to 10 s: a loaded machine may take longer than usual to show a picture.
# Status 1 when it never passed; the expectations that follow on the last screenshot say what is
# wrong.
settle() { # name condition...
  local name=$1
  shift
  local limit=$(($(date +%s%N) + 10 * 1000000000))
  until shot "$name" && "$@"; do
    [ "$(date +%s%N)" -lt "$limit" ] || return 1
    sleep 0.1
  done
}

# A copy of the demo content ($cache holds WH_Data, made first by $make_demo when that is set) in the
# work folder, with the registry beside it; leaves the shell there.
use_demo_copy() { # cache [make_demo]
  if [ -n "${2:-}" ]; then
    "$2" "$1" >/dev/null || fail "the demo could not be made"
  fi
  cp -r "$1/WH_Data" "$work/WH_Data"
  cd "$work"
  export VESTIBULE_REGISTRY="$work/registry.sqlite"
}

# A time limit of the scripts for the program under test ($program): the plain build's limit as it
# is, three times it for a build with the sanitizers, which runs a few times slower and searches its
# whole heap for leaks as it ends (`make sanitize` runs these scripts on that build).
scaled() { # limit
  case "$(ldd "$program" 2>/dev/null)" in
  *libasan*) echo $(($1 * 3)) ;;
  *) echo "$1" ;;
  esac
}
