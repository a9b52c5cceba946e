#!/usr/bin/env bash
# Prints the oldest C library version a folder's programs and libraries run on: the newest GLIBC_x.y
# symbol version any of its ELF files asks for (objdump over every file, whatever its name).
# With --list, prints each ELF file with the newest version it asks for instead.
# Usage: glibc.sh [--list] FOLDER
set -euo pipefail
list=false
if [ "$1" = --list ]; then
  list=true
  shift
fi
newest() { grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -u -V | tail -n 1; }
find "$1" -type f | sort | while read -r file; do
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  if $list; then
    echo "${file#"$1"/}: glibc $(objdump -T "$file" | newest)"
  else
    objdump -T "$file"
  fi
done | if $list; then cat; else newest; fi
