#!/usr/bin/env bash
# Content written in a market's code page, on a desktop of that market's locale: a Russian list.txt in
# 1251 under LANG=ru_RU.UTF-8, a Japanese one in 932 under LANG=ja_JP.UTF-8 (names with 0x5C trail
# bytes: 表 is 95 5C, ソ is 83 5C). The menu shows the title, the rows and the info text exactly as it
# shows the same content in UTF-8 with a byte-order mark, and unlike the content read as 1252
# (mojibake) or the same names made of characters no font has (empty boxes), so the judgement fails
# on both. Enter starts the first entry, whose program lives in a folder with a non-ASCII name:
# written in list.txt in the code page and in other letter case, on disk in UTF-8; the program gets
# its argument in UTF-8 and writes it down.
# Usage (under with-xvfb.sh 800x600): code_pages.sh path/to/vestibule path/to/make-demo.sh DEMO_CACHE ru|ja
program=$(readlink -f "$1")
make_demo=$2
cache=$3
language=$4
source "$(dirname "$(readlink -f "$0")")/lib/prologue.sh"
use_demo_copy "$cache" "$make_demo"
source "$(dirname "$(readlink -f "$0")")/lib/menu_probes.sh"

# The texts of each language (UTF-8 here), the code page list.txt is written in, the locale, and the
# first entry's folder as list.txt names it and as it is on disk (other letter case: Cyrillic, and
# Japanese full-width Latin letters, folded by Unicode's rules).
case "$language" in
ru)
  page=cp1251 locale=ru_RU.UTF-8
  title="Игровое меню" listed_folder="ИГРЫ" disk_folder="Игры" listed_program="пуск.sh" disk_program="Пуск.sh"
  names=("Шахматы" "Ёлка и звёзды" "Жужжащий шмель") argument="Шахматы"
  info="Шахматы для двоих: запускает программу из папки «Игры»."
  ;;
ja)
  page=cp932 locale=ja_JP.UTF-8
  title="ゲーム表示メニュー" listed_folder="表ＧＡＭＥＳ" disk_folder="表Ｇａｍｅｓ" listed_program="ソフト.sh"
  disk_program="ソフト.sh" names=("表計算ソフト" "月見の夜" "能力表") argument="表計算"
  info="表計算ソフトを起動します。フォルダー名に表の字があります。"
  ;;
*) fail "unknown language $language" ;;
esac

mkdir -p "WH_Data/$disk_folder"
cat >"WH_Data/$disk_folder/$disk_program" <<'EOF'
#!/bin/sh
printf '%s\n' "$1" >>started.log
EOF
chmod +x "WH_Data/$disk_folder/$disk_program"

# list.txt in an encoding: the code page, UTF-8 with a byte-order mark, or (boxes) UTF-8 with a mark
# and every non-ASCII character of the texts replaced by U+0378, which no font has.
write_list() { # encoding
  TITLE=$title NAMES="$(printf '%s\n' "${names[@]}")" INFO=$info FOLDER=$listed_folder PROGRAM=$listed_program \
    ARGUMENT=$argument python3 - "$1" "$page" <<'PY'
import os, sys
encoding, page = sys.argv[1], sys.argv[2]
e = os.environ
def shown(text):
    return "".join(c if ord(c) < 128 else "\u0378" for c in text) if encoding == "boxes" else text
names = e["NAMES"].split("\n")
lines = ["[Wrenhollow]", "Title=" + shown(e["TITLE"]), "TitleFontSize=28",
         "TitleColorR=255", "TitleColorG=222", "TitleColorB=150",
         "<%s><WH_Data\\%s><%s %s><N><R><><%s>" % (shown(names[0]), e["FOLDER"], e["PROGRAM"], e["ARGUMENT"],
                                                 shown(e["INFO"]))]
lines += ["<%s><WH_Data\\bin><hello.sh><N><I><><%s>" % (shown(n), shown(e["INFO"])) for n in names[1:]]
text = "\r\n".join(lines) + "\r\n"
data = text.encode(page) if encoding == "page" else b"\xef\xbb\xbf" + text.encode("utf-8")
open("WH_Data/list.txt", "wb").write(data)
PY
}

# The menu under the language's locale (no LC_ALL or LC_CTYPE to hide LANG), at rest on the first
# entry: the title in its colour, the red selected name, two screenshots in a row alike.
start_menu() { # extra options...
  env -u LC_ALL -u LC_CTYPE LANG="$locale" "$program" "$@" >"$work/out.log" 2>&1 &
  menu=$!
  wait_for_window "the start"
  xdotool mousemove 2 2
  wait_for 20 screen_is_intro || fail "the intro picture did not come"
  xdotool mousemove 400 300 click 1 mousemove 2 2
}
area_of_shot() { convert "$shots/$1.png" -crop "640x480+$ox+$oy" +repage "$work/$1-area.png"; }
previous=""
at_rest() { # name
  shot "$1"
  [ "$(title_pixels "$1")" -ge 100 ] && [ "$(red_pixels "$1")" -ge 100 ] || return 1
  area_of_shot "$1"
  if [ -n "$previous" ] && [ "$(compare -metric AE "$work/$1-area.png" "$previous" null: 2>&1 || true)" = 0 ]; then
    return 0
  fi
  cp "$work/$1-area.png" "$work/$1-before.png"
  previous="$work/$1-before.png"
  return 1
}
menu_at_rest() { # name
  previous=""
  wait_for 15 at_rest "$1" || fail "$1: the menu did not come to rest with its title and a red selected name"
}
end_menu() {
  kill -TERM "$menu"
  wait_for 10 process_ended "$menu" || fail "the menu did not end on SIGTERM"
  wait "$menu" || true
  menu=""
}
# How many pixels of an area rectangle (x y w h) differ between the rest of two runs.
differ_in() { # a b x y w h
  convert "$work/$1-area.png" -crop "$5x$6+$3+$4" +repage "$work/part-a.png"
  convert "$work/$2-area.png" -crop "$5x$6+$3+$4" +repage "$work/part-b.png"
  compare -metric AE "$work/part-a.png" "$work/part-b.png" null: 2>&1 || true
}
title_box="14 8 611 75" list_box="54 125 535 134" pane_box="40 372 499 80"

# 1. The content in UTF-8 with a byte-order mark: what the right text looks like.
write_list utf8
start_menu
menu_at_rest utf8
end_menu

# 2. The content in the code page, read as the locale says: the same screen.
write_list page
start_menu
menu_at_rest page
d=$(differ_in page utf8 0 0 640 480)
[ "$d" = 0 ] || fail "in $page under LANG=$locale the menu differs from the UTF-8 content in $d pixels"
echo "  $page under LANG=$locale: the menu equals the UTF-8 content's, pixel for pixel"

# Enter starts the first entry: its folder found in another case, its argument given in UTF-8.
xdotool key Return
wait_for 10 grep -qxF "$argument" started.log ||
  fail "Enter did not start $listed_folder\\$listed_program (started: $(cat started.log 2>/dev/null))"
echo "  Enter started WH_Data\\$listed_folder\\$listed_program (on disk $disk_folder/$disk_program) with '$argument'"
end_menu

# 3. The judgement fails on mojibake: the same bytes read as 1252 differ in the title, rows and pane.
start_menu --codepage 1252
menu_at_rest mojibake
end_menu
# 4. ... and on empty boxes: names of characters no font has differ too.
write_list boxes
start_menu
menu_at_rest boxes
end_menu
for control in mojibake boxes; do
  for box in title list pane; do
    eval "set -- \$${box}_box"
    d=$(differ_in page "$control" "$@")
    [ "$d" -gt 50 ] || fail "the $box of the right text differs from $control in only $d pixels"
    echo "  $control: the $box differs in $d pixels"
  done
done

if [ -n "${VESTIBULE_SCREENSHOTS:-}" ]; then
  mkdir -p "$VESTIBULE_SCREENSHOTS"
  cp "$shots"/*.png "$VESTIBULE_SCREENSHOTS/"
  echo "screenshots kept in $VESTIBULE_SCREENSHOTS"
fi
echo PASS
