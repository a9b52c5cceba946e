#!/usr/bin/env bash
# Writes the demo content folder DEST/WH_Data that `make run` starts the menu in: pictures drawn by
# ImageMagick, sounds synthesised by sox, a short Microsoft Video 1 AVI encoded by ffmpeg, a list.txt with every
# kind of entry, and the small shell scripts that those entries start. Everything is made here by code.
#
# Usage: tools/make-demo.sh DEST
# Nothing is done when DEST/WH_Data/.complete is newer than this script. The folder is built beside its
# final place and moved there at the end, so an interrupted run never leaves a half-made folder behind.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 DEST" >&2
  exit 2
fi
dest=$1
self=$(readlink -f "$0")
final="$dest/WH_Data"

if [ -f "$final/.complete" ] && [ "$final/.complete" -nt "$self" ]; then
  exit 0
fi

for tool in convert ffmpeg sox; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "make-demo: '$tool' is missing; scripts/install-deps.sh installs it" >&2
    exit 1
  }
done

fonts=/usr/share/fonts/truetype/liberation2
serif_bold="$fonts/LiberationSerif-Bold.ttf"
serif_italic="$fonts/LiberationSerif-Italic.ttf"
sans_bold="$fonts/LiberationSans-Bold.ttf"
for font in "$serif_bold" "$serif_italic" "$sans_bold"; do
  [ -f "$font" ] || { echo "make-demo: font $font is missing (package fonts-liberation2)" >&2; exit 1; }
done

mkdir -p "$dest"
out=$(mktemp -d "$dest/.WH_Data.XXXXXX")
work=$(mktemp -d "${TMPDIR:-/tmp}/make-demo.XXXXXX")
trap 'rm -rf "$out" "$work"' EXIT

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

# ---------------------------------------------------------------------------------------------------
# Pictures. ImageMagick draws true-colour pictures (kept as MIFF between steps: no compression work);
# ffmpeg turns each into the one BMP form the menu reads:
# 8 bits per pixel with its own 256-colour palette, uncompressed, bottom-up, 40-byte info header.
# (ImageMagick alone writes 1- or 4-bit files for pictures with few colours.)
# ---------------------------------------------------------------------------------------------------
to_bmp8() { # in.miff out.bmp
  convert "$1" "$1.ppm"
  ff -i "$1.ppm" -filter_complex \
    "[0:v]split[a][b];[a]palettegen=max_colors=256:reserve_transparent=0:stats_mode=full[p];[b][p]paletteuse=dither=bayer:bayer_scale=4" \
    -frames:v 1 -pix_fmt pal8 -c:v bmp "$2"
}

# Stars as ImageMagick draw primitives: COUNT points in a WIDTH x HEIGHT box, from a fixed seed so that
# every run draws the same sky.
stars() { # width height count seed
  awk -v w="$1" -v h="$2" -v n="$3" -v seed="$4" '
    # Park-Miller generator: exact in the double arithmetic of every awk.
    function next_random() { s = (s * 16807) % 2147483647; return s / 2147483647 }
    BEGIN {
      s = seed * 7919 + 1
      for (i = 0; i < n; i++) {
        x = int(next_random() * w); v = next_random(); y = int(v * v * h)
        b = 140 + int(next_random() * 116); big = next_random() < 0.12
        printf "fill rgb(%d,%d,%d) ", b, b, (b + 30 > 255 ? 255 : b + 30)
        if (big) printf "circle %d,%d %d,%d ", x, y, x + 1, y
        else printf "point %d,%d ", x, y
      }
    }'
}

# A night sky: a vertical gradient with stars thicker towards the top.
sky() { # width height top bottom stars seed out.miff
  convert -size "$1x$2" "gradient:$3-$4" -draw "$(stars "$1" "$2" "$5" "$6")" "$7"
}

# A moon with a soft halo and a few darker seas, composed onto a picture in place. The halo is blurred
# at a quarter of its size and scaled up: the same look for a fraction of the work.
moon() { # picture.miff cx cy radius
  local pic=$1 cx=$2 cy=$3 r=$4
  local side=$((r * 8)) q=$((r * 2)) c=$((r * 4))
  convert "$pic" \
    \( -size "${q}x${q}" xc:black -fill '#8a8470' -draw "circle $r,$r $((r + r / 3)),$r" \
       -blur 0x$((r / 5 + 1)) -resize "${side}x${side}!" \) \
    -geometry "+$((cx - c))+$((cy - c))" -compose screen -composite \
    \( -size "${side}x${side}" xc:none -fill '#fbf3d6' -draw "circle $c,$c $((c + r)),$c" \
       -fill '#e4dabb' -draw "circle $((c - r / 3)),$((c - r / 4)) $((c - r / 3 + r / 4)),$((c - r / 4))" \
       -draw "circle $((c + r / 3)),$((c + r / 3)) $((c + r / 3 + r / 5)),$((c + r / 3))" \
       -draw "circle $((c + r / 5)),$((c - r / 2)) $((c + r / 5 + r / 8)),$((c - r / 2))" \
       -blur 0x0.6 \) \
    -geometry "+$((cx - c))+$((cy - c))" -compose over -composite "$pic"
}

# Dark rolling hills along the bottom edge of a picture.
hills() { # picture.miff top colour
  local pic=$1 top=$2 colour=$3 w h
  w=$(identify -format '%w' "$pic"); h=$(identify -format '%h' "$pic")
  local points
  points=$(awk -v w="$w" -v h="$h" -v top="$top" 'BEGIN {
    printf "0,%d ", h
    for (x = 0; x <= w; x += 8) printf "%d,%d ", x, top + 10 * sin(x / 53) + 6 * sin(x / 17 + 1)
    printf "%d,%d", w, h
  }')
  convert "$pic" -fill "$colour" -draw "polygon $points" "$pic"
}

make_anim_bmp() {
  sky 640 480 '#04061a' '#1a1438' 140 7 "$work/anim.miff"
  hills "$work/anim.miff" 430 '#05060f'
  to_bmp8 "$work/anim.miff" "$out/anim.bmp"
}

make_intro_bmp() {
  local pic="$work/intro.miff"
  sky 640 480 '#050823' '#3a2a5c' 220 11 "$pic"
  moon "$pic" 320 170 62
  # The weir: a lake below the hills with the moon's reflection, and the stone sill of the weir.
  hills "$pic" 318 '#0a0b1c'
  convert "$pic" \
    -fill '#141a3a' -draw "rectangle 0,352 639,479" \
    -fill '#2a3160' -draw "rectangle 0,350 639,353" \
    \( -size 640x480 xc:none -fill '#f6dc9a90' \
       -draw "rectangle 300,358 340,362" -draw "rectangle 292,370 348,373" -draw "rectangle 304,382 336,385" \
       -draw "rectangle 286,394 354,396" -draw "rectangle 308,406 332,408" -blur 0x1.5 \) \
    -compose over -composite \
    -fill '#3b3f58' -draw "rectangle 0,348 639,351" \
    -font "$serif_bold" -pointsize 64 -fill '#00000090' -gravity north -annotate +3+33 'Moonweir' \
    -fill '#f6dc9a' -annotate +0+30 'Moonweir' \
    -font "$serif_italic" -pointsize 22 -fill '#e8e2f8' -gravity south -annotate +0+24 'Click to continue' \
    "$pic"
  to_bmp8 "$pic" "$out/intro.bmp"
}

# The menu picture. Places the menu draws over: title (14,8)-(625,83), list (54,125)-(589,259) with its
# middle row at y 170..215, Install/Run at (254,305), Quit at (548,363), info pane (40,372)-(539,452).
make_main_bmp() {
  local pic="$work/main.miff"
  sky 640 480 '#060a24' '#2b1d4d' 260 23 "$pic"
  moon "$pic" 588 44 24
  hills "$pic" 446 '#080818'
  convert "$pic" \
    -fill none -stroke '#c9a95c' -strokewidth 1 -draw "line 120,92 520,92" \
    -stroke none -fill '#c9a95c' -draw "circle 320,92 323,92" \
    -fill '#00000060' -draw "roundrectangle 57,128 592,262 10,10" \
    -fill '#8e96c4' -draw "roundrectangle 52,123 590,260 10,10" \
    \( -size 535x134 gradient:'#e3e6f5'-'#c8cde6' \) -geometry +54+125 -compose over -composite \
    -fill '#efe3bd' -draw "rectangle 54,170 588,214" \
    -fill '#d6c38f' -draw "rectangle 54,169 588,169" -draw "rectangle 54,215 588,215" \
    -fill '#00000060' -draw "roundrectangle 252,303 342,339 6,6" -draw "roundrectangle 546,361 636,397 6,6" \
    -fill '#00000070' -draw "roundrectangle 39,371 541,455 6,6" \
    -fill '#c9a95c' -draw "rectangle 37,369 541,454" \
    -fill '#f2eee2' -draw "rectangle 40,372 538,451" \
    "$pic"
  to_bmp8 "$pic" "$out/main_01.bmp"
}

# A three-frame button strip (normal, hover, pressed), each frame 86 x 32, drawn over the part of the
# menu picture it covers so that its rounded corners blend in.
make_button() { # name label x y
  local name=$1 label=$2 x=$3 y=$4 frames=()
  local base="$work/btn-$name-base.miff"
  convert "$work/main.miff" -crop "86x32+$x+$y" +repage "$base"
  local state top bottom text shift
  for state in normal hover pressed; do
    case $state in
      normal)  top='#4a5a9c'; bottom='#27326a'; text='#f6e3ad'; shift=0 ;;
      hover)   top='#7384cc'; bottom='#44549a'; text='#ffffff'; shift=0 ;;
      pressed) top='#1b2250'; bottom='#2f3a74'; text='#d9c68f'; shift=1 ;;
    esac
    convert "$base" \
      \( -size 84x30 "gradient:$top-$bottom" \
         \( -size 84x30 xc:black -fill white -draw "roundrectangle 0,0 83,29 7,7" \) \
         -alpha off -compose copy_opacity -composite \) \
      -geometry +1+1 -compose over -composite \
      -fill none -stroke '#d8b866' -strokewidth 1 -draw "roundrectangle 1,1 84,30 7,7" -stroke none \
      -font "$sans_bold" -pointsize 15 -gravity center \
      -fill '#00000080' -annotate "+$((shift + 1))+$((shift + 1))" "$label" \
      -fill "$text" -annotate "+$shift+$shift" "$label" \
      "$work/btn-$name-$state.miff"
    frames+=("$work/btn-$name-$state.miff")
  done
  convert "${frames[@]}" +append "$work/btn-$name.miff"
  to_bmp8 "$work/btn-$name.miff" "$out/$name.bmp"
}

make_infobck_bmp() {
  local pic="$work/infobck.miff"
  convert -size 499x80 gradient:'#f7f3e6'-'#e6dfca' \
    -fill '#ebe3c9' -draw "circle 462,40 462,8" -fill '#f7f3e6' -draw "circle 474,34 474,6" \
    -fill none -stroke '#b9aa7c' -strokewidth 1 -draw "rectangle 0,0 498,79" -stroke none \
    "$pic"
  to_bmp8 "$pic" "$out/infobck.bmp"
}

# ---------------------------------------------------------------------------------------------------
# Sounds: plain RIFF/WAVE files, a 16-byte PCM fmt chunk followed by the data chunk (sox writes no
# other chunk for 16-bit PCM).
# ---------------------------------------------------------------------------------------------------

# The intro chime: three bell-like notes of a major chord, struck one after another, ringing out over 2 s.
make_intro_wav() {
  local notes=(784 988 1175) i=0 parts=()
  for f in "${notes[@]}"; do
    sox -n -r 22050 -c 1 -b 16 "$work/chime$i.wav" \
      synth 1.7 sine "$f" sine "$((f * 2))" remix 1v0.8,2v0.2 fade q 0.005 1.7 1.65 pad "$(awk -v i=$i 'BEGIN{print i*0.15}')" 0
    parts+=("$work/chime$i.wav")
    i=$((i + 1))
  done
  sox -m "${parts[@]}" -r 22050 -c 1 -b 16 "$out/intro.wav" trim 0 2.0 gain -n -3
}

# The menu music: 8 s that loop without a seam. The drone's tones have whole numbers of cycles in 8 s
# (integer frequencies), so its last sample leads into its first; the melody's notes have died away
# before the end.
make_music_wav() {
  sox -n -r 22050 -c 2 -b 16 "$work/drone1.wav" synth 8 sine 110 sine 111 tremolo 0.25 30
  sox -n -r 22050 -c 2 -b 16 "$work/drone2.wav" synth 8 sine 165 sine 164 tremolo 0.5 20
  sox -n -r 22050 -c 2 -b 16 "$work/drone3.wav" synth 8 sine 220 sine 221
  # A slow pentatonic line in A: (start in s, frequency in Hz, pan 0 left .. 1 right).
  local melody=(
    "0.0 440 0.3" "0.5 554 0.4" "1.0 659 0.6" "2.0 587 0.5" "2.5 554 0.4" "3.0 494 0.3"
    "4.0 440 0.7" "4.5 494 0.6" "5.0 554 0.5" "5.5 659 0.4" "6.0 880 0.5" "6.75 659 0.6"
  )
  local parts=("$work/drone1.wav" "$work/drone2.wav" "$work/drone3.wav") i=0 note start freq pan
  for note in "${melody[@]}"; do
    read -r start freq pan <<<"$note"
    sox -n -r 22050 -c 2 -b 16 "$work/note$i.wav" \
      synth 1.2 sine "$freq" sine "$freq" remix "1v$(awk -v p="$pan" 'BEGIN{print 1-p}')" "2v$pan" \
      fade q 0.01 1.2 1.1 pad "$start" 0 vol 0.9
    parts+=("$work/note$i.wav")
    i=$((i + 1))
  done
  sox -m "${parts[@]}" -r 22050 -c 2 -b 16 "$work/music-raw.wav" trim 0 8.0
  sox "$work/music-raw.wav" -b 16 "$out/music.wav" gain -n -4
}

# ---------------------------------------------------------------------------------------------------
# The intro video: a moon rising over the hills while the name fades in, 320 x 240 at 12 frames a
# second for 4 s, Microsoft Video 1 with a 16-bit PCM sound track (a soft rising swell). The frames are
# layers that ffmpeg moves: sky, then the moon on its path, then the hills in front of it, then the name.
# (Cinepak would fit as well, but its encoder takes many times longer.)
# ---------------------------------------------------------------------------------------------------
make_anim_avi() {
  sky 320 240 '#04061c' '#2a2050' 90 5 "$work/anim-sky.miff"
  convert -size 120x120 xc:none \
    \( -size 120x120 xc:none -fill '#f0e6c060' -draw "circle 60,60 60,32" -blur 0x9 \) -compose over -composite \
    -fill '#fbf3d6' -draw "circle 60,60 60,40" \
    -fill '#e4dabb' -draw "circle 53,55 53,50" -draw "circle 67,67 67,63" -draw "circle 64,50 64,47" \
    "$work/anim-moon.pam"
  convert -size 320x240 xc:none "$work/anim-hills.miff"
  hills "$work/anim-hills.miff" 192 '#070812'
  convert "$work/anim-sky.miff" "$work/anim-sky.ppm"
  convert "$work/anim-hills.miff" "$work/anim-hills.pam"
  sox -n -r 22050 -c 1 -b 16 "$work/anim-sound.wav" \
    synth 4 sine 220-330 sine 330-495 remix 1v0.5,2v0.3 fade h 1.5 4 1.2 gain -n -6
  ff -loop 1 -framerate 12 -t 4 -i "$work/anim-sky.ppm" \
    -loop 1 -framerate 12 -t 4 -i "$work/anim-moon.pam" \
    -i "$work/anim-hills.pam" -i "$work/anim-sound.wav" \
    -filter_complex "[0:v][1:v]overlay=x=150:y='150-28*t':eval=frame[a];[a][2:v]overlay[b];\
[b]drawtext=fontfile=$serif_bold:text=Moonweir:fontsize=40:fontcolor=0xf6dc9a:\
x=(w-text_w)/2:y=26:alpha='clip((t-1.2)/1.5,0,1)',format=rgb555le[v]" \
    -map '[v]' -map 3:a -r 12 -frames:v 48 -c:v msvideo1 -c:a pcm_s16le -ar 22050 -ac 1 "$out/anim.avi"
}

# ---------------------------------------------------------------------------------------------------
# list.txt and the scripts its entries start. Text lines end in CR LF. The command line of an entry is
# its folder, a backslash and its program; the menu runs it with the demo folder as current directory.
# ---------------------------------------------------------------------------------------------------
make_list_txt() {
  sed 's/$/\r/' >"$out/list.txt" <<EOF
; Moonweir demo content: the title line of the start menu and its entries.
; Each entry is seven fields in angle brackets: name, folder, program, start mode (C: after the
; menu has closed, anything else: at once), button (R: Run, anything else: Install), spare, info.

[Wrenhollow]
Title=Moonweir Start Menu
TitleFontSize=28
TitleColorR=255
TitleColorG=222
TitleColorB=150

<- Programs -><><><N><I><><>
<Hello Moonweir><WH_Data\bin><hello.sh><N><R><><Says hello in a small window of its own. The menu stays open behind it, so start it as often as you like.>
<Guestbook><WH_Data\bin><guestbook.sh><N><R><><Signs the guestbook: adds the date and time to moonweir-guestbook.log in the demo folder and shows the latest lines.>
<Good Night><WH_Data\bin><goodnight.sh><C><R><><Closes the menu first, then wishes you a good night: a program that starts only after the menu has gone.>
<Tips & Tricks><WH_Data\bin><tips.sh><N><R><><Up and Down move through the list; a letter jumps to the next name with it.
Enter starts the entry, Escape leaves.>
<Readme><WH_Data\bin><readme.sh><N><R><><Shows readme.txt of the content folder, which tells what the demo holds and how each part of it was made by code.>
<- Tools -><><><N><I><><>
<Folder View><WH_Data\bin><open-folder.sh><N><R><><Opens the demo folder in your file manager when the desktop has one; otherwise lists its files in a small window.>
<Clock><WH_Data\bin><clock.sh><N><R><><Tells the date and the time of day by this computer's clock, in a small window that closes by itself.>
<Window Note></usr/bin><xmessage -center -timeout 30 "Started straight from the menu: no script in between."><N><R><><Starts a program of the system directly, its arguments in quotes, to show that no shell stands in between.>
<- Extras -><><><N><I><><>
<Star Pack Setup><WH_Data\bin><starpack.sh install><C><I><><Installs the Star Pack into the folder StarPack of the demo folder once the menu has closed. Nothing else is touched.>
<Remove Star Pack><WH_Data\bin><starpack.sh remove><N><I><><Removes the folder StarPack that Star Pack Setup made, or tells you that there was nothing to remove.>
EOF
}

make_scripts() {
  local bin="$out/bin"
  mkdir -p "$bin"
  # Shared by the scripts: show a message in a small window when there is a display, else print it.
  cat >"$bin/notify.sh" <<'EOF'
# Sourced by the demo scripts. notify TITLE TEXT: a small window when a display and xmessage are there,
# else the text on standard output.
notify() {
  if [ -n "${DISPLAY:-}" ] && command -v xmessage >/dev/null 2>&1; then
    xmessage -center -timeout 30 -title "$1" "$2"
  else
    printf '%s: %s\n' "$1" "$2"
  fi
}
# The demo folder: two levels above this script's folder (WH_Data/bin).
demo_folder() { (cd "$(dirname "$0")/../.." && pwd); }
EOF
  cat >"$bin/hello.sh" <<'EOF'
#!/bin/sh
. "$(dirname "$0")/notify.sh"
notify "Hello" "Hello from Moonweir, $(id -un 2>/dev/null || echo friend)!"
EOF
  cat >"$bin/guestbook.sh" <<'EOF'
#!/bin/sh
. "$(dirname "$0")/notify.sh"
log="$(demo_folder)/moonweir-guestbook.log"
printf '%s  %s signed the guestbook\n' "$(date '+%Y-%m-%d %H:%M:%S')" "$(id -un 2>/dev/null || echo someone)" >>"$log"
notify "Guestbook" "$(tail -n 5 "$log")"
EOF
  cat >"$bin/goodnight.sh" <<'EOF'
#!/bin/sh
. "$(dirname "$0")/notify.sh"
notify "Good night" "The menu has closed. Good night, and mind the weir in the moonlight."
EOF
  cat >"$bin/tips.sh" <<'EOF'
#!/bin/sh
. "$(dirname "$0")/notify.sh"
notify "Tips & Tricks" "Up/Down: move.  A letter: the next name with it.  Enter: start.  Escape: leave."
EOF
  cat >"$bin/readme.sh" <<'EOF'
#!/bin/sh
. "$(dirname "$0")/notify.sh"
file="$(dirname "$0")/../readme.txt"
if [ -n "${DISPLAY:-}" ] && command -v xmessage >/dev/null 2>&1; then
  xmessage -center -timeout 60 -title "Readme" -file "$file"
else
  cat "$file"
fi
EOF
  cat >"$bin/open-folder.sh" <<'EOF'
#!/bin/sh
. "$(dirname "$0")/notify.sh"
folder="$(demo_folder)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null 2>&1; then
  exec xdg-open "$folder"
fi
notify "Folder View" "$folder:
$(ls -1 "$folder")"
EOF
  cat >"$bin/clock.sh" <<'EOF'
#!/bin/sh
. "$(dirname "$0")/notify.sh"
notify "Clock" "It is $(date '+%H:%M on %A, %d %B %Y')."
EOF
  cat >"$bin/starpack.sh" <<'EOF'
#!/bin/sh
# starpack.sh install|remove: puts a small pack of files into StarPack in the demo folder, or removes it.
. "$(dirname "$0")/notify.sh"
pack="$(demo_folder)/StarPack"
case "${1:-}" in
  install)
    mkdir -p "$pack"
    for star in Vega Deneb Altair Polaris; do
      printf '%s, installed %s\n' "$star" "$(date '+%Y-%m-%d %H:%M:%S')" >"$pack/$star.txt"
    done
    notify "Star Pack Setup" "The Star Pack is installed in $pack." ;;
  remove)
    if [ -d "$pack" ]; then
      rm -f "$pack"/*.txt && rmdir "$pack"
      notify "Remove Star Pack" "The Star Pack has been removed."
    else
      notify "Remove Star Pack" "There was no Star Pack to remove."
    fi ;;
  *) echo "usage: $0 install|remove" >&2; exit 2 ;;
esac
EOF
  chmod 755 "$bin"/*.sh
  chmod 644 "$bin/notify.sh"

  cat >"$out/readme.txt" <<'EOF'
Moonweir demo content
=====================

This folder is what the Moonweir start menu shows. All of it was made
by tools/make-demo.sh, by code alone:

  anim.bmp, intro.bmp, main_01.bmp   backgrounds drawn with ImageMagick
  Quit.bmp, Install.bmp, Run.bmp     three-frame button strips
  infobck.bmp                        the info pane's backdrop
  intro.wav, music.wav               synthesised with sox
  anim.avi                           a moonrise, Microsoft Video 1, made with ffmpeg
  list.txt                           the title and the menu's entries
  bin/                               the small scripts the entries start
EOF
}

# ---------------------------------------------------------------------------------------------------
# Build everything: the video and the sounds run beside the pictures.
# ---------------------------------------------------------------------------------------------------
pids=()
make_anim_avi & pids+=($!)
{ make_intro_wav; make_music_wav; } & pids+=($!)
make_list_txt
make_scripts
make_anim_bmp
make_intro_bmp
make_main_bmp
make_infobck_bmp
make_button Quit Quit 548 363
make_button Install Install 254 305
make_button Run Run 254 305
for pid in "${pids[@]}"; do
  wait "$pid"
done

touch "$out/.complete"
rm -rf "$final"
mv "$out" "$final"
