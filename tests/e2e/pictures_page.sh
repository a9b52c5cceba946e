#!/usr/bin/env bash
# The page of `--check --pictures` in a real browser (headless chromium): it holds no script and
# nothing from the network, every picture it shows loads, and the browser logs no console message.
# Usage: pictures_page.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE VARIANT
# VARIANT: demo, or menu24 (main_01.bmp in 24 bits: errors and message boxes on the page).
program=$(readlink -f "$1")
make_demo=$2
cache=$3
variant=$4
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
command -v chromium >/dev/null || fail "chromium is not installed (scripts/install-browser.sh installs it)"
[ "$variant" = menu24 ] && convert WH_Data/main_01.bmp -type TrueColor "BMP3:WH_Data/main_01.bmp"

out=$(mktemp -d)
trap 'rm -rf "$out"; cleanup' EXIT
# OUT that is a file: refused at once with one line and status 2, the file left alone.
echo keep >"$out/a-file"
set +e
"$program" --check "$work" --pictures "$out/a-file" >"$out/refused.txt" 2>"$out/refused.err"
refused=$?
set -e
[ "$refused" = 2 ] || fail "--pictures with a file ended with status $refused, not 2"
[ "$(wc -l <"$out/refused.err")" = 1 ] || fail "--pictures with a file said: $(cat "$out/refused.err")"
[ "$(cat "$out/a-file")" = keep ] || fail "--pictures changed the file it refused"
# OUT missing, its parent too: both made.
pics="$out/new/pictures"
set +e
"$program" --check "$work" --pictures "$pics" >"$out/report.txt" 2>"$out/check.err"
status=$?
set -e
[ "$status" -le 1 ] || fail "--check --pictures ended with status $status: $(cat "$out/check.err")"
page="$pics/index.html"
[ -s "$page" ] || fail "no index.html"

# Nothing that runs, nothing from elsewhere: every picture is a file beside the page.
grep -qi '<script' "$page" && fail "the page holds a script"
grep -Eqi '(src|href)="[a-z]+:' "$page" && fail "the page loads something by URL: $(grep -Eoi '(src|href)="[a-z]+:[^"]*' "$page" | head -n1)"
grep -qi '@import\|url(' "$page" && fail "the page's style loads something"
mapfile -t images < <(grep -o '<img src="[^"]*"' "$page" | sed 's/<img src="\([^"]*\)"/\1/')
[ "${#images[@]}" -ge 5 ] || fail "the page shows only ${#images[@]} pictures"
for i in "${images[@]}"; do [ -f "$pics/$i" ] || fail "the page shows $i, which is not there"; done
# The findings beside their pictures: each problem of the text report is on the page.
if [ "$status" = 1 ]; then
  grep -q 'class="problem error"' "$page" || fail "the report has errors, the page shows none"
  grep -q 'id="box-1"' "$page" || fail "the menu shows message boxes, the page none"
fi

# A page of the test's own (scripts allowed here) loads the page in a frame and writes down which
# pictures did not load.
cat >"$out/probe.html" <<HTML
<!DOCTYPE html><html><body><iframe id="f" src="file://$page" width="1200" height="900"></iframe>
<pre id="result">not loaded</pre>
<script>
const frame = document.getElementById('f');
frame.addEventListener('load', () => {
  const images = Array.from(frame.contentDocument.images);
  const broken = images.filter(i => !i.complete || i.naturalWidth === 0).map(i => i.getAttribute('src'));
  document.getElementById('result').textContent = 'pictures ' + images.length + ' broken ' + broken.length + ' ' + broken.join(' ');
});
</script></body></html>
HTML
browse() { # url: the DOM after loading, the browser's log in $out/browser.log
  timeout 120 chromium --headless --disable-gpu --no-sandbox --no-first-run --user-data-dir="$out/profile" \
    --allow-file-access-from-files --enable-logging=stderr --v=0 --virtual-time-budget=10000 --dump-dom "$1" \
    2>"$out/browser.log"
}
result=$(browse "file://$out/probe.html" | grep -o 'pictures [0-9]* broken [^<]*' || true)
[ -n "$result" ] || fail "the browser did not load the page: $(tail -n 5 "$out/browser.log")"
read -r _ shown _ broken rest <<<"$result"
[ "$shown" = "${#images[@]}" ] || fail "the browser shows $shown pictures, the page has ${#images[@]}"
[ "$broken" = 0 ] || fail "pictures that did not load: $rest"
# The page alone: no console message at all.
browse "file://$page" >/dev/null
grep -q 'CONSOLE' "$out/browser.log" && fail "console messages: $(grep CONSOLE "$out/browser.log" | head -n 3)"
echo "variant $variant: $shown pictures load, no script, no console message"
