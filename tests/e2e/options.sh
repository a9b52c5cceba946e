#!/usr/bin/env bash
# The program's command line from outside: bad command lines end at once with status 2, one line on
# stderr that names the problem and --help, nothing on stdout, no window and no file written; --help,
# --version and -C do what they say.
# Usage (under with-xvfb.sh): options.sh path/to/vestibule DEMO_CACHE
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
program=$(readlink -f "$1")
cache=$(readlink -f "$2")
export VESTIBULE_REGISTRY="$work/state/registry.sqlite"
mkdir -p "$work/run" "$work/state"
cd "$work/run"

# command line | the line expected on stderr
while IFS='|' read -r line problem; do
  rc=0
  eval "timeout 10 \"$program\" $line" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" = 2 ] || fail "'$line' ended with $rc, not 2"
  [ ! -s "$work/out" ] || fail "'$line' wrote to stdout: $(cat "$work/out")"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "'$line' wrote $(wc -l <"$work/err") lines: $(cat "$work/err")"
  grep -qF -- "$problem" "$work/err" || fail "'$line' said '$(cat "$work/err")', not '$problem'"
  grep -qF -- "--help" "$work/err" || fail "'$line' does not point to --help"
  [ -z "$(find "$work/run" "$work/state" -mindepth 1)" ] || fail "'$line' wrote files: $(find "$work/run" "$work/state" -mindepth 1)"
  ! xdotool search --name '^Moonweir$' >/dev/null 2>&1 || fail "'$line' made a window"
  echo "  $line -> 2: $(cat "$work/err")"
done <<'TABLE'
--bogus|unknown option '--bogus'
--scale 0|'0' is not a whole number from 1 to 8
--scale 9|'9' is not a whole number from 1 to 8
--scale big|'big' is not a whole number from 1 to 8
--scale|--scale needs a value
-C|--content needs a value
--window --chek|unknown option '--chek'
--json|--json goes only with --check
WH_Data|unexpected argument 'WH_Data'
--window=1|--window takes no value
-C /no/such/folder|cannot enter '/no/such/folder'
TABLE

out=$(timeout 10 "$program" --help) || fail "--help failed"
grep -q "^Usage: vestibule \[options\]" <<<"$out" || fail "--help: $out"
grep -q -- "--scale N" <<<"$out" || fail "--help does not name --scale"
echo "  --help -> 0, $(wc -l <<<"$out") lines"
out=$(timeout 10 "$program" --version) || fail "--version failed"
grep -Eq "^vestibule [0-9]+\.[0-9]+" <<<"$out" || fail "--version: $out"
echo "  --version -> 0: $out"

# -C: a content folder elsewhere is the one used; the program is started in an empty folder, which
# stays empty.
mkdir -p "$work/content"
cp -r "$cache/WH_Data" "$work/content/"
timeout 20 "$program" -C "$work/content" >"$work/out.log" 2>&1 &
menu=$!
wait_for 10 window_exists Moonweir || fail "-C DIR made no window"
kill "$menu" 2>/dev/null || true
wait "$menu" 2>/dev/null || true
menu=""
[ -z "$(ls -A "$work/run")" ] || fail "-C DIR wrote in the folder it was started from"
[ -s "$VESTIBULE_REGISTRY" ] || fail "-C DIR did not play the content's video (no date stored)"
echo "  -C DIR -> runs there"
echo PASS
