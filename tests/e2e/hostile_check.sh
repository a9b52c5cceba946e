#!/usr/bin/env bash
# The content checker on hostile entries: a FIFO that nobody writes and a link to /dev/zero in place
# of each content file. Each run ends within seconds with status 1, names what it found ("a FIFO, not
# a file") and stays within 64 MB of memory. So do the largest lists: one past its 100,000 records
# (a warning, read in part), the worst one (100,001 records, every field past its limit and findings
# on each: 1,000 of them listed, the rest counted in the totals) and one line of 64 MiB.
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
# A build with the sanitizers holds freed blocks back (its quarantine) and shadows every byte: its
# peak says nothing of the program's. There the bound only catches growth without end.
case "$(ldd "$program" 2>/dev/null)" in *libasan*) limit_kb=$((768 * 1024)) ;; esac

# Runs the check on $work/c with the options given, killed after $seconds (default 20): sets status,
# peak (the peak resident memory in KB) and took (seconds). Keeps only the report's lines that match
# $keep (all by default) in $work/out.txt: the report of a long list is long.
check() {
  set +e
  timeout -s KILL "${seconds:-20}" /usr/bin/time -o "$work/peak" -f "%e %M" "$program" --check "$work/c" "$@" 2>&1 |
    grep -E -- "${keep:-.}" >"$work/out.txt"
  status=${PIPESTATUS[0]}
  set -e
  read -r took peak < <(tail -n 1 "$work/peak" 2>/dev/null || echo "0 0")
}

# A fresh copy of the demo whose list.txt ends with what stdin gives (after its title, when given).
fresh_list() {
  rm -rf "$work/c"
  cp -r "$demo" "$work/c"
  if [ "${1:-}" = replace ]; then cat >"$work/c/WH_Data/list.txt"; else cat >>"$work/c/WH_Data/list.txt"; fi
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
seq 1 100010 | sed 's/.*/<e&><f><p><><><><>/' | fresh_list
seconds=150 keep="holds more than|^[0-9]+ errors?, " check
grep -qF "the file holds more than 100000 records" "$work/out.txt" || fail "100,010 records: no warning"
[ "$peak" -le $limit_kb ] || fail "100,010 records: the check held $peak KB"
echo "100,010 records: the check held $peak KB, $took s"

# The worst list: 100,001 records (one past the limit, within 64 MiB) with every field past its limit,
# each with a line break and a '<' in Name, Folder and Program, and a program that does not exist:
# seven warnings and an error on each record read.
awk 'BEGIN {
  print "[Wrenhollow]"; print "Title=Worst"
  n = sprintf("%0240d", 0); f = sprintf("%0250d", 0); p = sprintf("%0120d", 0)
  for (i = 1; i <= 100001; i++) printf "<N<%s\n%07d><F<%s\n%07d><P<%s;x><CC><RR><><>\n", n, i, f, i, p
}' | fresh_list replace
[ "$(stat -c %s "$work/c/WH_Data/list.txt")" -lt $((64 << 20)) ] || fail "the worst list is larger than 64 MiB"
seconds=150 keep="^  WARNING: record|^  note: [0-9]+ more|holds more than|^[0-9]+ errors?, " check
[ "$status" -eq 1 ] || fail "worst list: status $status, not 1"
[ "$peak" -le $limit_kb ] || fail "worst list: the check held $peak KB"
[ "$(grep -c "^  WARNING: record" "$work/out.txt")" -eq 1000 ] || fail "worst list: not 1000 findings listed"
grep -qF "note: 699000 more warnings about later records" "$work/out.txt" || fail "worst list: no count of the rest"
grep -qF "the file holds more than 100000 records" "$work/out.txt" || fail "worst list: no warning of the limit"
grep -qx "100000 errors, 700001 warnings: something the menu does would fail." "$work/out.txt" ||
  fail "worst list: wrong totals"
echo "the worst list: the check held $peak KB, $took s"
seconds=150 keep='^  "(errors|warnings)"' check --json
[ "$peak" -le $limit_kb ] || fail "worst list, JSON: the check held $peak KB"
[ "$(tr -d ' \n' <"$work/out.txt")" = '"errors":100000,"warnings":700001' ] || fail "worst list, JSON: wrong totals"
echo "the worst list as JSON: the check held $peak KB, $took s"

# One line of 64 MiB: the title settings' reader holds no more of it than its line limit.
head -c $((64 << 20)) /dev/zero | tr '\0' x | { printf '[Wrenhollow]\nTitle='; cat; } | fresh_list replace
keep="^[0-9]+ errors?, |Title" check
[ "$peak" -le $limit_kb ] || fail "a line of 64 MiB: the check held $peak KB"
echo "a line of 64 MiB: the check held $peak KB, $took s"
echo "hostile check: every FIFO and /dev/zero case ended with status 1, every case within 64 MB"
