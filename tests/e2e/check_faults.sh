#!/usr/bin/env bash
# The content check where its output cannot go as asked or its input is hostile, without a display:
# - --pictures into a folder the user may not write (as "nobody" when the test runs as root, since
#   root may write anywhere) and into a full file system (a small tmpfs, mounted in a mount namespace
#   of the test's own): status 3, one line on standard error naming the file and the reason, no
#   index.html, nothing half-written left;
# - links already in OUT (to a file of the user's and dangling) are replaced, never written through;
# - OUT the content folder or inside its WH_Data: status 2, nothing written;
# - terminal control characters in list.txt's text and in a file name reach the text report escaped;
# - a program on a file system mounted noexec: the report says the mount forbids running it.
# Usage: check_faults.sh path/to/vestibule DEMO (a folder holding WH_Data)
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
program=$(readlink -f "$1")
demo=$(readlink -f "$2")
chmod 755 "$work"
content="$work/content"
cp -r "$demo" "$content"
chmod -R a+rX "$content"
unset DISPLAY WAYLAND_DISPLAY
# The pictures' own scratch folder: one anybody may use, as /tmp.
mkdir -m 1777 "$work/tmp"
export TMPDIR="$work/tmp"

# Runs the check with the options given; status, $work/out.log (the report) and $work/err.log.
run_check() {
  set +e
  "$@" >"$work/out.log" 2>"$work/err.log"
  status=$?
  set -e
}
# What a failed --pictures run must leave: status 3, one line on stderr holding `reason`, the report
# whole, and in OUT (listed in $work/left) no page and no half-written file.
expect_not_written() { # what reason
  [ "$status" -eq 3 ] || fail "$1: status $status, not 3 ($(cat "$work/err.log"))"
  [ "$(wc -l <"$work/err.log")" -eq 1 ] || fail "$1: not one line on stderr: $(cat "$work/err.log")"
  grep -q -- "--pictures: .*$2" "$work/err.log" || fail "$1: stderr does not say '$2': $(cat "$work/err.log")"
  grep -Eq "^[0-9]+ errors?, " "$work/out.log" || fail "$1: the report did not come whole"
  ! grep -q "^index.html$" "$work/left" || fail "$1: an index.html was left"
  ! grep -q "^\." "$work/left" || fail "$1: a half-written file was left: $(cat "$work/left")"
  echo "$1: status 3, $(cat "$work/err.log")"
}

# A folder the user may not write.
out="$work/readonly"
mkdir -m 555 "$out"
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || fail "setpriv (util-linux) is missing"
  nobody_uid=$(id -u nobody) && nobody_gid=$(id -g nobody) || fail "no user nobody"
  run_check setpriv --reuid="$nobody_uid" --regid="$nobody_gid" --clear-groups \
    env HOME="$work/tmp" VESTIBULE_REGISTRY="$work/tmp/r.sqlite" "$program" --check "$content" --pictures "$out"
else
  run_check "$program" --check "$content" --pictures "$out"
fi
ls -A "$out" >"$work/left"
expect_not_written "a folder the user may not write" "Permission denied"

# A full file system: a 64 KB tmpfs, which the pictures soon fill. What is left in it is listed
# before the mount namespace, and the tmpfs with it, goes.
out="$work/full"
mkdir "$out"
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP (full file system): mounting a tmpfs needs root"
elif ! unshare --mount --propagation private true 2>/dev/null; then
  echo "SKIP (full file system): no mount namespace of the test's own could be made (unshare --mount)"
else
  run_check unshare --mount --propagation private sh -c \
    'mount -t tmpfs -o size=64k tmpfs "$1" || exit 99; "$3" --check "$4" --pictures "$1"; s=$?; ls -A "$1" >"$2"; exit $s' \
    sh "$out" "$work/left" "$program" "$content"
  [ "$status" -ne 99 ] || fail "the tmpfs could not be mounted: $(cat "$work/err.log")"
  expect_not_written "a full file system" "No space left on device"
fi

# Links in OUT: to a file of the user's, and dangling.
out="$work/links"
mkdir "$out"
echo precious >"$work/precious.txt"
ln -s "$work/precious.txt" "$out/index.html"
ln -s "$work/made-through-a-link" "$out/intro.png"
run_check "$program" --check "$content" --pictures "$out"
[ "$status" -le 1 ] || fail "links in OUT: status $status: $(cat "$work/err.log")"
[ "$(cat "$work/precious.txt")" = precious ] || fail "links in OUT: the page was written through a link"
[ ! -e "$work/made-through-a-link" ] || fail "links in OUT: a picture was written through a dangling link"
[ -f "$out/index.html" ] && [ ! -L "$out/index.html" ] || fail "links in OUT: index.html is not a file of its own"
[ -f "$out/intro.png" ] && [ ! -L "$out/intro.png" ] || fail "links in OUT: intro.png is not a file of its own"
echo "links in OUT: replaced, not written through"

# OUT in the content.
listing() { find "$content" -printf '%p %s %T@\n' | sort | md5sum; }
before=$(listing)
for out in "$content" "$content/WH_Data/pictures" "$content/wh_data" "$content/WH_Data/../WH_Data/x"; do
  run_check "$program" --check "$content" --pictures "$out"
  [ "$status" -eq 2 ] || fail "OUT $out: status $status, not 2"
  grep -q "is the content folder or inside its WH_Data" "$work/err.log" || fail "OUT $out: $(cat "$work/err.log")"
done
cd "$content"
run_check "$program" --check --pictures WH_Data
cd "$work"
[ "$status" -eq 2 ] || fail "OUT WH_Data from the content folder: status $status, not 2"
[ "$before" = "$(listing)" ] || fail "OUT in the content: something was written there"
echo "OUT in the content: refused with status 2, nothing written"

# Terminal control characters in an entry's name, its info text and its program's file name.
esc=$'\e'
bel=$'\a'
printf '<Bad%s]0;pwned%s><WH_Data\\bin><ev%sil.sh><N><R><><Info%s[2J>\r\n' "$esc" "$bel" "$esc" "$esc" \
  >>"$content/WH_Data/list.txt"
run_check "$program" --check "$content"
[ "$status" -eq 1 ] || fail "control characters: status $status, not 1"
! grep -q "[$esc$bel]" "$work/out.log" || fail "control characters: the text report holds them raw"
grep -qF 'Bad\x1b]0;pwned\x07' "$work/out.log" || fail "control characters: the name is not shown escaped"
grep -qF 'ev\x1bil.sh' "$work/out.log" || fail "control characters: the file name is not shown escaped"
run_check "$program" --check "$content" --json
jq -e --arg n "Bad$esc]0;pwned$bel" '[.. | strings | select(. == $n)] | length > 0' "$work/out.log" >/dev/null ||
  fail "control characters: the JSON report does not hold the name as it is"
echo "control characters: escaped in the text report"

# A program on a noexec mount.
if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
  echo "SKIP (noexec): mounting a file system needs root and a mount namespace of the test's own"
else
  cp -r "$demo" "$work/nx"
  mkdir "$work/nx/WH_Data/nx"
  printf '<On noexec><WH_Data\\nx><run.sh><N><R><><>\r\n' >>"$work/nx/WH_Data/list.txt"
  run_check unshare --mount --propagation private sh -c \
    'mount -t tmpfs -o noexec,size=64k tmpfs "$1/WH_Data/nx" || exit 99
     printf "#!/bin/sh\n" >"$1/WH_Data/nx/run.sh" && chmod 755 "$1/WH_Data/nx/run.sh" && exec "$2" --check "$1"' \
    sh "$work/nx" "$program"
  [ "$status" -ne 99 ] || fail "noexec: the tmpfs could not be mounted"
  grep -q "run.sh is on a file system mounted so that no program on it may run (noexec)" "$work/out.log" ||
    fail "noexec: the report does not say the mount forbids running: $(grep -A3 'On noexec' "$work/out.log")"
  ! grep -q "chmod +x.*run.sh" "$work/out.log" || fail "noexec: the report advises chmod +x"
  echo "noexec: the report names the mount"
fi
echo "PASS: the check's faults"
