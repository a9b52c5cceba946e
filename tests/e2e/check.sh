#!/usr/bin/env bash
# `vestibule --check` from outside, without any display: the demo passes with status 0 and its
# report names every file as found and read; --json gives the same facts to jq; a broken copy of
# the demo ends with status 1 and names the broken files; bad command lines end with status 2. No
# run writes the registry or Errors.log, and nothing is written in the checked folder.
# Usage: check.sh path/to/vestibule DEMO_CACHE
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
program=$(readlink -f "$1")
cache=$(readlink -f "$2")
unset DISPLAY WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
export VESTIBULE_REGISTRY="$work/state/registry.sqlite"
export TMP="$work/tmp" TEMP="$work/tmp"
mkdir -p "$work/state" "$work/tmp" "$work/demo"
cp -r "$cache/WH_Data" "$work/demo/"
before=$(cd "$work/demo" && find . -printf '%p %s %T@\n' | sort)
cd "$work"

# The demo: status 0, every file found and read, no error.
rc=0
"$program" --check demo >"$work/text" 2>"$work/err" || rc=$?
[ "$rc" = 0 ] || { cat "$work/text"; fail "--check on the demo ended with $rc"; }
[ ! -s "$work/err" ] || fail "--check wrote to stderr: $(cat "$work/err")"
for f in anim.bmp anim.avi intro.bmp intro.wav main_01.bmp Quit.bmp Install.bmp Run.bmp list.txt infobck.bmp music.wav; do
  grep -A1 -F "WH_Data\\$f  (" "$work/text" | grep -q "found, read" || fail "the report does not show $f as found and read"
done
grep -q "^0 errors, 0 warnings: the menu would run without an error.$" "$work/text" || fail "the demo's summary: $(tail -n 1 "$work/text")"
echo "  --check demo -> 0: $(tail -n 1 "$work/text")"

# The same as JSON, read by jq.
"$program" -C demo --check --json >"$work/json" || fail "--check --json on the demo failed"
jq -e '.status == 0 and .errors == 0 and (.files | length) == 11 and all(.files[]; .found and .read)' "$work/json" >/dev/null ||
  fail "the JSON does not say that every file was found and read"
jq -e '.files[] | select(.name == "WH_Data\\anim.avi") | .facts.codec == "msvideo1" and .facts.width == 320' "$work/json" >/dev/null ||
  fail "the JSON does not give the video's codec and size"
jq -e '.title.text == "Moonweir Start Menu" and (.entries | length) == 13' "$work/json" >/dev/null ||
  fail "the JSON does not give the title and the 13 entries"
jq -e '.entries[] | select(.name == "Window Note") | .program.kind == "native program" and .program.arguments[3] == "Started straight from the menu: no script in between."' \
  "$work/json" >/dev/null || fail "the JSON does not give the Window Note's program and arguments"
echo "  --check --json demo -> 0, read by jq"

# The checked folder is as it was, and nothing was written elsewhere.
after=$(cd "$work/demo" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the check changed the content folder"
[ ! -e "$VESTIBULE_REGISTRY" ] || fail "the check wrote the registry"
[ -z "$(ls -A "$work/tmp")" ] || fail "the check wrote in the temporary folder: $(ls -A "$work/tmp")"

# A broken copy: a 24-bit menu picture and a float sound.
cp -r "$work/demo" "$work/broken"
convert "$work/broken/WH_Data/main_01.bmp" -type TrueColor BMP3:"$work/broken/WH_Data/main_01.bmp"
sox "$work/broken/WH_Data/music.wav" -e floating-point -b 32 "$work/float.wav"
mv "$work/float.wav" "$work/broken/WH_Data/music.wav"
rc=0
"$program" --check broken >"$work/text" || rc=$?
[ "$rc" = 1 ] || fail "--check on a broken folder ended with $rc"
grep -q "ERROR: a 24-bit picture" "$work/text" || fail "the report does not name the 24-bit picture"
grep -q "ERROR: the sound is IEEE float, not PCM" "$work/text" || fail "the report does not name the float sound"
rc=0
"$program" --check broken --json >"$work/json" || rc=$?
[ "$rc" = 1 ] || fail "--check --json on a broken folder ended with $rc"
jq -e '.status == 1 and .errors == 2 and ([.files[] | select(.read | not) | .name] == ["WH_Data\\main_01.bmp", "WH_Data\\music.wav"])' \
  "$work/json" >/dev/null || fail "the JSON does not name the two broken files"
echo "  --check broken -> 1"

# Bad command lines.
while IFS='|' read -r line problem; do
  rc=0
  eval "\"$program\" $line" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" = 2 ] || fail "'$line' ended with $rc, not 2"
  [ ! -s "$work/out" ] || fail "'$line' wrote to stdout"
  grep -qF -- "$problem" "$work/err" || fail "'$line' said '$(cat "$work/err")', not '$problem'"
  echo "  $line -> 2: $(cat "$work/err")"
done <<'TABLE'
--check /no/such/folder|--check: cannot enter '/no/such/folder'
--json|--json goes only with --check
--check demo -C demo|--check: give the folder once
TABLE
echo PASS
