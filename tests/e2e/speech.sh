#!/usr/bin/env bash
# The real program reading itself aloud through a real speech-dispatcher, started here on a socket
# and with a configuration of this test's own: its one output module writes each text it is given,
# with the voice's language, as a line of a file instead of sounding it. A walk through the menu
# (intro picture, menu, Down, the rest, the pointer on Quit) and a menu with broken pictures (its
# message boxes) give the expected lines in order. On a private session bus: nothing is said without
# --speak while the screen reader flag is off; with it on, speech comes without --speak, in the
# locale's language. Speech-dispatcher not running, or not installed: the menu runs as before, with
# at most one line about it.
# Usage (under with-xvfb.sh 800x600):
#   speech.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE path/to/desktop_bus_fake
program=$(readlink -f "$1")
make_demo=$2
cache=$3
bus_fake=$(readlink -f "$4")
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
source "$(dirname "$(readlink -f "$0")")/lib/menu_probes.sh"

command -v speech-dispatcher >/dev/null || { echo "SKIP: speech-dispatcher is not installed"; exit 77; }

sed 's/$/\r/' >WH_Data/list.txt <<'EOF2'
[Wrenhollow]
Title=Speech test
<Alpha><WH_Data\bin><mark.sh alpha><N><r><><Alpha comes first>
<Beta><WH_Data\bin><mark.sh beta><N><I><><Beta installs something>
<Gamma><WH_Data\bin><mark.sh gamma><N><R><><Gamma is last>
EOF2

# The speech service of this test: its configuration, socket and logs in the work folder.
speech="$work/speech"
said="$speech/said.txt"
mkdir -p "$speech/conf/modules" "$speech/log"
cat >"$speech/conf/speechd.conf" <<EOF2
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
LanguageDefaultModule "en" "record"
LanguageDefaultModule "ru" "record"
AudioOutputMethod "alsa"
AudioALSADevice "null"
EOF2
cat >"$speech/conf/modules/record.conf" <<EOF2
GenericExecuteSynth "printf '%s|%s\\\\n' \\'\$LANGUAGE\\' \\'\$DATA\\' >> $said"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "ru" "ru" "utf-8"
AddVoice "en" "MALE1" "x"
AddVoice "ru" "MALE1" "x"
EOF2
socket="$speech/speechd.sock"
speech-dispatcher -s -t 0 -C "$speech/conf" -c unix_socket -S "$socket" -P "$speech/pid" -L "$speech/log" \
  >"$speech/server.log" 2>&1 &
server=$!
wait_for 10 test -S "$socket" || { cat "$speech/server.log"; fail "speech-dispatcher did not start"; }
export SPEECHD_ADDRESS="unix_socket:$socket"
# Never the machine's own speech-dispatcher: a connection that fails must not start one.
export SPEECHD_CMD=/bin/false
# No session bus unless a run makes one: the desktop's flags are unknown.
unset DBUS_SESSION_BUS_ADDRESS
export LANG=C LC_ALL= LC_MESSAGES=

# Whether `said` holds exactly the lines given, in order.
said_is() { [ "$(cat "$said" 2>/dev/null)" = "$(printf '%s\n' "$@")" ]; }
expect_said() { # what line...
  local what=$1; shift
  wait_for 10 said_is "$@" || { echo "--- said:"; cat "$said" 2>/dev/null; fail "$what: not said as expected"; }
  echo "  $what: said"
}
start_menu() { # options...
  rm -f "$said" "$VESTIBULE_REGISTRY"
  "$program" "$@" >"$work/out.log" 2>&1 &
  menu=$!
}
end_menu() {
  xdotool key Escape
  wait_for 10 process_ended "$menu" || fail "the menu did not end on Escape"
  wait "$menu" || fail "the menu ended with status $?"
  menu=""
}

# With speech wanted but out of reach: the menu runs as before and says so in one line.
menu_runs_without_speech() { # command... (what starts the program with --speak)
  rm -f "$said" "$VESTIBULE_REGISTRY"
  "$@" >"$work/out.log" 2>&1 &
  menu=$!
  wait_for 20 screen_is_intro || fail "the intro picture did not come"
  xdotool mousemove 400 300 click 1 mousemove 2 2
  settle_on menu entry_shows Run menu
  entry_shows Run menu || fail "the menu did not show Alpha with its pane and Run"
  end_menu
  local lines
  lines=$(grep -c "speech" "$work/out.log" || true)
  [ "$lines" = 1 ] || fail "the program said $lines lines about speech, not one"
  echo "  the menu ran; it said: $(grep speech "$work/out.log")"
}

echo "a walk with --speak"
start_menu --speak
intro=("en|Speech test" "en|Press Enter or click to go on.")
expect_said "the intro picture" "${intro[@]}"
wait_for 10 screen_is_intro || fail "the intro picture is not on the screen"
xdotool mousemove 2 2 key Return
menu_lines=("en|Speech test" "en|Alpha" "en|Alpha comes first" "en|Run")
expect_said "the menu, Enter having left the intro" "${intro[@]}" "${menu_lines[@]}"
xdotool key Down
down=("en|Beta" "en|Beta installs something" "en|Install")
expect_said "Down, then the rest" "${intro[@]}" "${menu_lines[@]}" "${down[@]}"
# The pointer onto Quit (area 548,363), a move inside it (said once), then off it and back.
xdotool mousemove $((ox + 560)) $((oy + 380))
expect_said "the pointer on Quit" "${intro[@]}" "${menu_lines[@]}" "${down[@]}" "en|Quit"
xdotool mousemove $((ox + 565)) $((oy + 385)) mousemove 2 2 mousemove $((ox + 560)) $((oy + 380))
expect_said "the pointer off Quit and back" "${intro[@]}" "${menu_lines[@]}" "${down[@]}" "en|Quit" "en|Quit"
end_menu

echo "message boxes with --speak"
good="$work/infobck.bmp"
cp WH_Data/infobck.bmp "$good"
convert -size 64x48 xc:'#336699' -type TrueColor "BMP3:WH_Data/infobck.bmp"
start_menu --speak
expect_said "the intro picture" "${intro[@]}"
xdotool key Return
box1=("en|Only 8 bit DIBs are supported" "en|OK")
expect_said "the first box" "${intro[@]}" "${box1[@]}"
xdotool key Return
box2=("en|Failed to open file WH_Data\\infobck.bmp" "en|OK")
expect_said "the second box" "${intro[@]}" "${box1[@]}" "${box2[@]}"
xdotool key Return
expect_said "the menu after the boxes" "${intro[@]}" "${box1[@]}" "${box2[@]}" "${menu_lines[@]}"
end_menu
cp "$good" WH_Data/infobck.bmp

if ! command -v dbus-daemon >/dev/null; then
  echo "SKIP (the screen reader flag half): dbus-daemon is not installed"
else
  # A session bus of this test's own with the desktop's accessibility flag and settings portal.
  with_desktop() { # screen-reader animations
    [ -n "${fake:-}" ] && { kill "$fake" 2>/dev/null; wait "$fake" 2>/dev/null || true; }
    "$bus_fake" "$1" "$2" >"$work/fake.out" 2>&1 &
    fake=$!
    wait_for 10 grep -qx ready "$work/fake.out" || { cat "$work/fake.out"; fail "the desktop stand-in did not start"; }
  }
  dbus-daemon --session --nofork --nopidfile --print-address=3 --address="unix:path=$work/bus" 3>"$work/bus.address" &
  wait_for 10 test -s "$work/bus.address" || fail "dbus-daemon did not start"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")

  echo "no --speak, the screen reader flag off"
  with_desktop false true
  start_menu
  wait_for 20 screen_is_intro || fail "the intro picture did not come"
  xdotool mousemove 400 300 click 1 mousemove 2 2
  settle_on menu entry_shows Run menu
  entry_shows Run menu || fail "the menu did not show Alpha with its pane and Run"
  xdotool key Down
  settle_on down entry_shows Install down
  entry_shows Install down || fail "Down did not show Beta with its pane and Install"
  end_menu
  [ ! -s "$said" ] || { cat "$said"; fail "something was said without --speak and without a screen reader"; }
  echo "  nothing said"

  echo "no --speak, the screen reader flag on, a Russian locale"
  with_desktop true true
  export LANG=ru_RU.UTF-8
  start_menu
  ru_intro=("ru|Speech test" "ru|Press Enter or click to go on.")
  expect_said "the intro picture, in Russian" "${ru_intro[@]}"
  xdotool key Return
  expect_said "the menu, Enter having left the intro" "${ru_intro[@]}" "ru|Speech test" "ru|Alpha" \
    "ru|Alpha comes first" "ru|Run"
  end_menu
  export LANG=C
fi

echo "speech-dispatcher not running: the menu as before"
kill "$server"
wait "$server" 2>/dev/null || true
unset DBUS_SESSION_BUS_ADDRESS
menu_runs_without_speech "$program" --speak

echo "speech-dispatcher not installed: the menu as before"
# awk reads the whole list: leaving early would end ldconfig by SIGPIPE, which pipefail reports.
library=$(ldconfig -p | awk '/libspeechd\.so\.2 / && !found { found = $NF } END { print found }')
if [ -z "$library" ] || ! unshare -m true 2>/dev/null; then
  echo "SKIP (this half): cannot hide libspeechd.so.2 here (needs unshare -m as root)"
else
  menu_runs_without_speech unshare -m sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' hide "$library" \
    "$program" --speak
fi
echo "PASS"
