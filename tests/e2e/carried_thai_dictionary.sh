#!/usr/bin/env bash
# Thai on a system without libthai's dictionary (a minimal one the portable folder runs on): the line
# breaker takes the dictionary carried beside the program, share/libthai/thbrk.tri. The machine's
# dictionary is hidden in a mount namespace of this test's own; the font tests' binary, copied into
# a folder of its own, then breaks Thai between its words only when that folder carries the
# dictionary, and only at spaces when it does not (which shows the machine's was hidden).
# Usage: carried_thai_dictionary.sh path/to/test_toolkit_gdi
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
tests=$(readlink -f "$1")
machines=/usr/share/libthai
[ -r "$machines/thbrk.tri" ] || fail "$machines/thbrk.tri is missing (scripts/install-deps.sh installs libthai-data)"
unshare -m true 2>/dev/null || fail "a mount namespace could not be made (the test needs root, as CI has)"

mkdir -p "$work/carried/share/libthai" "$work/bare" "$work/empty"
cp "$tests" "$work/carried/" && cp "$tests" "$work/bare/"
cp "$machines/thbrk.tri" "$work/carried/share/libthai/"
name=$(basename "$tests")
filter=--gtest_filter=ScriptLineBreaks.TextWithoutSpacesBreaksWhereItsScriptAllows

# Runs the copy in `folder` with the machine's dictionary hidden; its status.
breaks_thai() {
  unshare -m bash -c 'mount --bind "$1" "$2" && exec "$3" "$4"' _ "$work/empty" "$machines" \
    "$work/$1/$name" "$filter" >"$work/$1.log" 2>&1
}
breaks_thai carried || { cat "$work/carried.log"; fail "with the dictionary beside it, Thai did not break between words"; }
! breaks_thai bare || fail "without any dictionary Thai still broke between words: the machine's was not hidden"
grep -q "Thai" "$work/bare.log" || { cat "$work/bare.log"; fail "without any dictionary the test failed for another reason"; }
echo "PASS: Thai breaks between words with the dictionary carried beside the program"
