#!/usr/bin/env bash
# The content checker on hostile entries: a FIFO that nobody writes and a link to /dev/zero in place
# of each content file. Each run ends within seconds with status 1, names what it found ("a FIFO, not
# a file") and stays within 64 MB of memory; a list.txt past its limit is a warning, read in part.
# Usage: hostile_check.sh path/to/vestibule DEMO (a folder holding WH_Data)
set -euo pipefail
program=$(readlink -f "$1")
demo=$(readlink -f "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/out.txt" ] && tail -n 20 "$work/out.txt"
  exit 1
}
command -v /usr/bin/time >/dev/null || { echo "SKIP: /usr/bin/time (package time) is missing"; exit 0; }
limit_kb=$((64 * 1024))

# Runs the check on $work/c: sets status and peak (the peak resident memory in KB).
check() {
  set +e
  timeout -s KILL 20 /usr/bin/time -o "$work/peak" -f %M "$program" --check "$work/c" >"$work/out.txt" 2>&1
  status=$?
  set -e
  peak=$(tail -n 1 "$work/peak" 2>/dev/null || echo 0)
}

for file in "$demo"/WH_Data/*.bmp "$demo"/WH_Data/*.wav "$demo"/WH_Data/anim.avi "$demo"/WH_Data/list.txt; do
  name=$(basename "$file")
  for kind in fifo zero; do
    rm -rf "$work/c"
    cp -r "$demo" "$work/c"
    rm "$work/c/WH_Data/$name"
    if [ $kind = fifo ]; then
      mkfifo "$work/c/WH_Data/$name"
      says="WH_Data/$name is a FIFO, not a file"
    else
      ln -s /dev/zero "$work/c/WH_Data/$name"
      says="WH_Data/$name is a character device, not a file"
    fi
    check
    [ "$status" -ne 137 ] || fail "$name as $kind: the check did not end within 20 s"
    [ "$status" -eq 1 ] || fail "$name as $kind: status $status, not 1"
    grep -qF "$says" "$work/out.txt" || fail "$name as $kind: the report does not say '$says'"
    [ "$peak" -le $limit_kb ] || fail "$name as $kind: the check held $peak KB"
  done
done

# A list.txt past its 100,000 records: a warning, the rest skipped.
rm -rf "$work/c"
cp -r "$demo" "$work/c"
seq 1 100010 | sed 's/.*/<e&><f><p><><><><>/' >>"$work/c/WH_Data/list.txt"
check
grep -qF "the file holds more than 100000 records" "$work/out.txt" || fail "100,010 records: no warning"
echo "100,010 records: the check held $peak KB"
echo "hostile check: every FIFO and /dev/zero case ended with status 1 within 64 MB"
