#!/usr/bin/env bash
# The demo generator writes a content folder in exactly the forms the menu reads: 8-bit uncompressed
# bottom-up BMPs with a 40-byte info header, PCM WAVs with fmt then data, an AVI in an old codec with
# a PCM sound track, a CR LF list.txt with the title section and well-formed records whose programs
# exist and run. It skips work when the folder is complete and rebuilds it when it is stale.
# Usage: demo_content.sh path/to/tools/make-demo.sh
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
make_demo=$1
failures=0
# Every check runs: fail counts, and the end reports how many failed.
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$make_demo" "$work/demo" || { echo "FAIL: make-demo.sh failed"; exit 1; }
data="$work/demo/WH_Data"
[ -f "$data/.complete" ] || fail "no .complete marker"
ls -d "$work/demo"/.WH_Data.* >/dev/null 2>&1 && fail "a temporary folder was left behind"

u8()  { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
u16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
s32() { od -An -td4 -j "$2" -N4 "$1" | tr -d ' '; }
tag() { dd if="$1" bs=1 skip="$2" count=4 status=none; }

# --- Pictures: name, width (0: any multiple of 3), height -------------------------------------------
bmp_cases=(
  "anim.bmp 640 480" "intro.bmp 640 480" "main_01.bmp 640 480" "infobck.bmp 499 80"
  "Quit.bmp 0 32" "Install.bmp 0 32" "Run.bmp 0 32"
)
for case in "${bmp_cases[@]}"; do
  read -r name want_w want_h <<<"$case"
  f="$data/$name"
  [ -f "$f" ] || { fail "$name is missing"; continue; }
  [ "$(tag "$f" 0 | head -c 2)" = BM ] || fail "$name: no BM signature"
  bi_size=$(u32 "$f" 14); width=$(s32 "$f" 18); height=$(s32 "$f" 22)
  planes=$(u16 "$f" 26); bits=$(u16 "$f" 28); compression=$(u32 "$f" 30); clr_used=$(u32 "$f" 46)
  offset=$(u32 "$f" 10)
  [ "$bi_size" -eq 40 ] || fail "$name: biSize $bi_size"
  [ "$planes" -eq 1 ] || fail "$name: biPlanes $planes"
  [ "$bits" -eq 8 ] || fail "$name: biBitCount $bits"
  [ "$compression" -eq 0 ] || fail "$name: biCompression $compression"
  [ "$clr_used" -le 256 ] || fail "$name: biClrUsed $clr_used"
  [ "$height" -gt 0 ] || fail "$name: height $height (must be bottom-up)"
  [ "$height" -eq "$want_h" ] || fail "$name: height $height, expected $want_h"
  if [ "$want_w" -eq 0 ]; then
    [ $((width % 3)) -eq 0 ] && [ "$width" -ge 60 ] || fail "$name: width $width is no strip of three frames"
  else
    [ "$width" -eq "$want_w" ] || fail "$name: width $width, expected $want_w"
  fi
  colours=$clr_used; [ "$colours" -eq 0 ] && colours=256
  [ "$offset" -ge $((54 + 4 * colours)) ] || fail "$name: pixel offset $offset inside the colour table"
  stride=$(((width + 3) & ~3))
  size=$(stat -c %s "$f")
  [ "$size" -ge $((offset + stride * height)) ] || fail "$name: $size bytes, short of its pixel rows"
  unique=$(identify -format '%k' "$f")
  [ "$unique" -ge 8 ] || fail "$name: only $unique colours: a blank picture"
done

# The menu picture: the list area is lighter than the sky, its middle row a different tone.
intensity() { convert "$1" -format "%[fx:p{$2,$3}.intensity]" info:; }
main="$data/main_01.bmp"
row=$(intensity "$main" 320 140); sky=$(intensity "$main" 320 290)
awk -v r="$row" -v s="$sky" 'BEGIN { exit !(r > s + 0.3) }' || fail "list area ($row) not lighter than the sky ($sky)"
# A visible band: its colour stands apart from the rows' (distance in RGB, each channel 0..1).
distance=$(convert "$main" -format "%[fx:sqrt((p{320,140}.r-p{320,192}.r)^2+(p{320,140}.g-p{320,192}.g)^2+(p{320,140}.b-p{320,192}.b)^2)]" info:)
awk -v d="$distance" 'BEGIN { exit !(d > 0.05 && d < 0.4) }' ||
  fail "the middle row's band is not set off subtly from the list rows (colour distance $distance)"
pane=$(convert "$data/infobck.bmp" -format '%[fx:mean]' info:)
awk -v p="$pane" 'BEGIN { exit !(p > 0.75) }' || fail "the info pane backdrop is too dark for black text ($pane)"

# Button strips: the hover frame is lighter than the normal one, the pressed frame darker.
for name in Quit Install Run; do
  f="$data/$name.bmp"
  frame=$(($(s32 "$f" 18) / 3))
  mean() { convert "$f" -crop "${frame}x32+$1+0" -format '%[fx:mean]' info:; }
  normal=$(mean 0); hover=$(mean "$frame"); pressed=$(mean $((2 * frame)))
  awk -v n="$normal" -v h="$hover" -v p="$pressed" 'BEGIN { exit !(h > n && p < n) }' ||
    fail "$name.bmp frames: normal $normal, hover $hover, pressed $pressed"
done

# --- Sounds: name, channels, rate, shortest and longest length in seconds ---------------------------
wav_cases=("intro.wav 1 22050 1.0 3.0" "music.wav 2 22050 8.0 10.0")
for case in "${wav_cases[@]}"; do
  read -r name want_channels want_rate min_s max_s <<<"$case"
  f="$data/$name"
  [ -f "$f" ] || { fail "$name is missing"; continue; }
  size=$(stat -c %s "$f")
  [ "$(tag "$f" 0)" = RIFF ] && [ "$(tag "$f" 8)" = WAVE ] || fail "$name: not RIFF/WAVE"
  [ "$(u32 "$f" 4)" -eq $((size - 8)) ] || fail "$name: RIFF size does not match the file"
  # Walk the chunks: fmt must come first and data right after it.
  chunks=(); pos=12; data_size=0; data_pos=0
  while [ $((pos + 8)) -le "$size" ]; do
    id=$(tag "$f" "$pos"); len=$(u32 "$f" $((pos + 4)))
    chunks+=("$id")
    [ "$id" = "fmt " ] && fmt_pos=$((pos + 8))
    [ "$id" = data ] && { data_size=$len; data_pos=$((pos + 8)); }
    pos=$((pos + 8 + len + (len & 1)))
  done
  [ "${chunks[*]}" = "fmt  data" ] || fail "$name: chunks '${chunks[*]}', expected fmt then data only"
  [ "$(u16 "$f" "$fmt_pos")" -eq 1 ] || fail "$name: format tag is not PCM"
  channels=$(u16 "$f" $((fmt_pos + 2))); rate=$(u32 "$f" $((fmt_pos + 4))); bits=$(u16 "$f" $((fmt_pos + 14)))
  [ "$channels" -eq "$want_channels" ] || fail "$name: $channels channels, expected $want_channels"
  [ "$rate" -eq "$want_rate" ] || fail "$name: $rate Hz, expected $want_rate"
  [ "$bits" -eq 16 ] || fail "$name: $bits bits per sample"
  seconds=$(awk -v n="$data_size" -v c="$channels" -v r="$rate" 'BEGIN { printf "%.3f", n / (2 * c * r) }')
  awk -v s="$seconds" -v lo="$min_s" -v hi="$max_s" 'BEGIN { exit !(s >= lo && s <= hi) }' ||
    fail "$name: $seconds s long, expected $min_s..$max_s"
  [ "$(soxi -t "$f")" = wav ] || fail "$name: sox does not read it as WAV"
  peak=$(sox "$f" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
  awk -v p="$peak" 'BEGIN { exit !(p > 0.1 && p < 1.0) }' || fail "$name: peak amplitude $peak (silent or clipping)"
done

# The music loops without a click: the step from its last sample frame to its first is no larger than
# the largest step between neighbouring frames inside the file.
od -An -v -td2 -w4 -j "$data_pos" "$data/music.wav" | awk '
  NR == 1 { fl = $1; fr = $2 }
  NR > 1 { d = $1 - pl; if (d < 0) d = -d; if (d > m) m = d; d = $2 - pr; if (d < 0) d = -d; if (d > m) m = d }
  { pl = $1; pr = $2 }
  END {
    a = fl - pl; if (a < 0) a = -a; b = fr - pr; if (b < 0) b = -b
    if (a > m || b > m) { printf "seam steps %d/%d, largest inner step %d\n", a, b, m; exit 1 }
  }' || fail "music.wav does not loop seamlessly"

# --- The intro video ------------------------------------------------------------------------------
avi="$data/anim.avi"
probe() { ffprobe -v error -select_streams "$1" -show_entries "stream=$2" -of default=nw=1:nk=1 "$avi"; }
vcodec=$(probe v:0 codec_name); acodec=$(probe a:0 codec_name)
case $vcodec in cinepak | msvideo1) ;; *) fail "anim.avi: video codec '$vcodec'" ;; esac
case $acodec in pcm_s16le | pcm_u8) ;; *) fail "anim.avi: sound codec '$acodec'" ;; esac
[ "$(probe v:0 width)x$(probe v:0 height)" = 320x240 ] || fail "anim.avi: size $(probe v:0 width)x$(probe v:0 height)"
[ "$(ffprobe -v error -show_entries format=format_name -of default=nw=1:nk=1 "$avi")" = avi ] || fail "anim.avi: not AVI"
fps=$(probe v:0 r_frame_rate)
awk -v f="$fps" 'BEGIN { split(f, p, "/"); r = p[1] / p[2]; exit !(r >= 10 && r <= 15) }' || fail "anim.avi: $fps frames a second"
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of default=nw=1:nk=1 "$avi")
[ "$frames" -ge 30 ] && [ "$frames" -le 90 ] || fail "anim.avi: $frames frames"
errors=$(ffmpeg -nostdin -v error -i "$avi" -f null - 2>&1)
[ -z "$errors" ] || fail "anim.avi does not decode cleanly: $errors"

# --- list.txt ---------------------------------------------------------------------------------------
list="$data/list.txt"
lf=$(tr -cd '\n' <"$list" | wc -c); cr=$(tr -cd '\r' <"$list" | wc -c); crlf=$(grep -c $'\r$' "$list" || true)
[ "$lf" -gt 0 ] && [ "$lf" -eq "$cr" ] && [ "$crlf" -eq "$lf" ] || fail "list.txt: lines must end in CR LF ($lf LF, $cr CR)"
[ "$(tail -c 2 "$list" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "list.txt: the last line has no CR LF"
grep -q $'^\\[Wrenhollow\\]\r$' "$list" || fail "list.txt: no [Wrenhollow] section"
key() { sed -n "s/^$1=\\(.*\\)\r\$/\\1/p" "$list"; }
[ -n "$(key Title)" ] || fail "list.txt: no Title"
[ "$(key TitleFontSize)" = 28 ] || fail "list.txt: TitleFontSize '$(key TitleFontSize)'"
for c in R G B; do
  v=$(key "TitleColor$c")
  [[ "$v" =~ ^[0-9]+$ ]] && [ "$v" -le 255 ] || fail "list.txt: TitleColor$c '$v'"
done
# A "<" in front of the first record line would start a record inside the title section.
sed -n '1,/^<- Programs/p' "$list" | sed '$d' | grep -q '<' && fail "list.txt: '<' outside the records"

# The records, read by the same state machine as the menu: fields separated by ">" ... "<" with
# anything between, one record per seven fields. One line per record on stdout, fields split by \037,
# line breaks inside a field shown as \n.
records=$(awk 'BEGIN { RS = "\001" } {
  text = $0; state = 0; n = 0
  for (i = 1; i <= length(text); i++) {
    c = substr(text, i, 1)
    if (state == 0) { if (c == "<") { n++; k = 1; field[n, 1] = ""; state = 1 } }
    else if (state % 2 == 1) {
      if (c == ">") { state = (k == 7) ? 0 : state + 1 }
      else { if (c == "\r") continue; if (c == "\n") c = "\\n"; field[n, k] = field[n, k] c }
    } else if (c == "<") { k++; field[n, k] = ""; state++ }
  }
  if (state != 0) { print "INCOMPLETE"; exit }
  for (r = 1; r <= n; r++) {
    line = field[r, 1]; for (j = 2; j <= 7; j++) line = line "\037" field[r, j]; print line
  }
}' "$list")
grep -qx INCOMPLETE <<<"$records" && fail "list.txt: the last record is not complete"
count=0; captions=0; selectable=0; closing=0; at_once=0; run_buttons=0; install_buttons=0
ampersand=0; info_break=0; letters=""
F=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
line_height=$(convert -size 499x -font "$F" -pointsize 23 caption:X -format '%h' info:)
while IFS=$'\037' read -r name folder program mode button spare info; do
  count=$((count + 1))
  [ -n "$name" ] && [ "${#name}" -lt 250 ] || fail "record $count: name '$name'"
  [ "${#mode}" -eq 1 ] && [ "${#button}" -eq 1 ] || fail "$name: StartMode '$mode' / Button '$button' must be one character"
  if [ -z "$program" ]; then captions=$((captions + 1)); continue; fi
  selectable=$((selectable + 1))
  letters+="${name:0:1}"$'\n'
  case $mode in C | c) closing=$((closing + 1)) ;; *) at_once=$((at_once + 1)) ;; esac
  case $button in R | r) run_buttons=$((run_buttons + 1)) ;; *) install_buttons=$((install_buttons + 1)) ;; esac
  [[ "$name" == *"&"* ]] && ampersand=1
  [[ "$info" == *'\n'* ]] && info_break=1
  [ "${#info}" -lt 1560 ] || fail "$name: Info too long"
  # The Info wraps over 2 or 3 lines of the 499-pixel pane at 17 pt (23 pixels).
  height=$(convert -size 499x -font "$F" -pointsize 23 caption:"${info//\\n/$'\n'}" -format '%h' info:)
  lines=$(((height + line_height / 2) / line_height))
  [ "$lines" -ge 2 ] && [ "$lines" -le 3 ] || fail "$name: Info takes $lines lines of the pane"
  # The program: the first word of Program in Folder (a backslash joins the two).
  first=${program%% *}
  path="${folder//\\//}/$first"
  case $path in /*) ;; *) path="$work/demo/$path" ;; esac
  [ -x "$path" ] || fail "$name: program $path is missing or not executable"
done <<<"$records"
[ "$count" -ge 10 ] || fail "list.txt: $count records, expected at least 10"
[ "$captions" -ge 2 ] || fail "list.txt: $captions captions"
[ "$selectable" -ge 8 ] || fail "list.txt: $selectable selectable entries"
[ "$closing" -ge 1 ] && [ "$at_once" -ge 1 ] || fail "list.txt: start modes: $closing after close, $at_once at once"
[ "$run_buttons" -ge 1 ] && [ "$install_buttons" -ge 1 ] || fail "list.txt: $run_buttons Run, $install_buttons Install entries"
[ "$ampersand" -eq 1 ] || fail "list.txt: no name with an ampersand"
[ "$info_break" -eq 1 ] || fail "list.txt: no Info with a line break"
[ "$(sort <<<"$letters" | uniq -d | grep -c .)" -ge 1 ] || fail "list.txt: no two names share a first letter"
[ "$(sort -u <<<"$letters" | grep -c .)" -ge 6 ] || fail "list.txt: too few different first letters"

# --- The demo scripts run without a display and do what they say -------------------------------------
run() { (cd "$work/demo" && env -u DISPLAY -u WAYLAND_DISPLAY "$@"); }
bin=WH_Data/bin
[[ "$(run "$bin/hello.sh")" == *"Hello from Moonweir"* ]] || fail "hello.sh did not greet"
run "$bin/guestbook.sh" >/dev/null && run "$bin/guestbook.sh" >/dev/null || fail "guestbook.sh failed"
[ "$(grep -c 'signed the guestbook' "$work/demo/moonweir-guestbook.log")" -eq 2 ] || fail "guestbook.sh: not two log lines"
run "$bin/starpack.sh" install >/dev/null && [ -f "$work/demo/StarPack/Vega.txt" ] || fail "starpack.sh install"
[[ "$(run "$bin/starpack.sh" remove)" == *removed* ]] && [ ! -e "$work/demo/StarPack" ] || fail "starpack.sh remove"
[[ "$(run "$bin/starpack.sh" remove)" == *"no Star Pack"* ]] || fail "starpack.sh remove without a pack"
for script in goodnight.sh tips.sh readme.sh open-folder.sh clock.sh; do
  output=$(run "$bin/$script") && [ -n "$output" ] || fail "$script printed nothing or failed"
done

# --- Skipping and rebuilding --------------------------------------------------------------------------
stamp=$(stat -c %y "$data/.complete")
"$make_demo" "$work/demo"
[ "$(stat -c %y "$data/.complete")" = "$stamp" ] ||
  fail "a complete folder was made again"
# A stale folder (marker older than the generator) is replaced as a whole, stray files included.
touch -d '2000-01-01' "$data/.complete"
: >"$data/stray.txt"
"$make_demo" "$work/demo"
[ "$data/.complete" -nt "$make_demo" ] || fail "the stale folder was not rebuilt"
[ ! -e "$data/stray.txt" ] || fail "the rebuilt folder kept a stray file"
[ -f "$work/demo/moonweir-guestbook.log" ] || fail "the rebuild touched files outside WH_Data"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "demo content: all checks passed"
