#!/usr/bin/env bash
# Makes (once) a minimal Debian root with mmdebstrap, from the archive this machine's apt uses
# (apt-mirror.sh), kept in DEST until it is removed. Two kinds:
# - try: for trying the portable folder on a machine that has nothing of the program's libraries:
#   Debian's essential packages (the C library, a shell, coreutils), the X11 client libraries SDL
#   opens, Xvfb and xdotool; no SDL, FreeType of its own, fontconfig, fonts, SQLite or FFmpeg.
# - build: the oldest Debian the folder runs on, where it is built (build.sh): its compiler, the
#   headers of the libraries the folder carries or opens, the tools of the source packages and the
#   fonts the folder carries.
# Usage: root.sh KIND SUITE DEST   (needs root)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kind=$1
suite=$2
dest=$3

case $kind in
  try) packages=(libx11-6 libxext6 libxcursor1 libxi6 libxfixes3 libxrandr2 libxss1 xvfb xdotool) variant=essential ;;
  build)
    variant=buildd
    packages=(
      build-essential cmake ninja-build pkg-config ccache nasm dpkg-dev binutils file gperf python3
      unicode-data
      zlib1g-dev libfreetype6-dev libfontconfig1-dev libsqlite3-dev libpng-dev libbrotli-dev
      libexpat1-dev libharfbuzz-dev libfribidi-dev libthai-dev libgtest-dev libgmock-dev
      libx11-dev libxext-dev libxcursor-dev libxi-dev libxrandr-dev libxss-dev libxfixes-dev
      libwayland-dev libxkbcommon-dev wayland-protocols libasound2-dev libpulse-dev libdbus-1-dev
      libegl-dev libgl-dev libgles-dev
      fonts-liberation2 fonts-dejavu-core fonts-tlwg-garuda-ttf fonts-wqy-microhei
    )
    ;;
  *)
    echo "root.sh: KIND is try or build" >&2
    exit 2
    ;;
esac
stamp="$kind $suite ${packages[*]}"
if [ -f "$dest/.complete" ]; then
  [ "$(cat "$dest/.complete")" = "$stamp" ] && exit 0
  # The same root asked for with other packages: the missing ones are installed into it.
  if [ "$(cut -d' ' -f1-2 "$dest/.complete")" = "$kind $suite" ]; then
    echo "root.sh: adding packages to the Debian $suite root ($kind) in $dest" >&2
    chroot "$dest" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
      sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends "$@"' sh "${packages[@]}" >&2
    echo "$stamp" >"$dest/.complete"
    exit 0
  fi
fi
"$here/../install-deps.sh" mmdebstrap
mirror=$("$here/apt-mirror.sh")
security=$("$here/apt-mirror.sh" security)
sources=("deb $mirror $suite main" "deb $mirror $suite-updates main")
[ -z "$security" ] || sources+=("deb $security $suite-security main")
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
echo "root.sh: making a minimal Debian $suite root ($kind) in $dest" >&2
mmdebstrap --quiet --mode=root --variant="$variant" --include="$(
  IFS=,
  echo "${packages[*]}"
)" "$suite" "$dest" "${sources[@]}" >&2
echo "$stamp" >"$dest/.complete"
