#!/usr/bin/env bash
# Prints the oldest C library version a folder's programs and libraries run on: the newest GLIBC_x.y
# symbol version any of its ELF files asks for.
# Usage: scripts/bundle-glibc.sh FOLDER
set -euo pipefail
find "$1" -type f | while read -r file; do
  if [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ]; then
    objdump -T "$file"
  fi
done | grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -u -V | tail -n 1
