#!/usr/bin/env bash
# Makes (once) a minimal Debian root for trying the portable folder on a machine that has nothing
# of the program's libraries: Debian's essential packages (the C library, a shell, coreutils), the
# X11 client libraries SDL opens, Xvfb and xdotool; no SDL, FreeType of its own, fontconfig, fonts,
# SQLite or FFmpeg. Made by mmdebstrap from Debian's archive; kept in DEST until it is removed.
# Usage: scripts/bundle-root.sh SUITE DEST   (needs root)
set -euo pipefail
suite=$1
dest=$2
if [ -f "$dest/.complete" ]; then
  exit 0
fi
"$(dirname "$0")"/install-deps.sh mmdebstrap
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
echo "bundle-root: making a minimal Debian $suite root in $dest" >&2
mmdebstrap --quiet --mode=root --variant=essential \
  --include=libx11-6,libxext6,libxcursor1,libxi6,libxfixes3,libxrandr2,libxss1,xvfb,xdotool \
  "$suite" "$dest" http://deb.debian.org/debian >&2
touch "$dest/.complete"
