#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vestibule need: only those missing.
# With package names as arguments it installs those instead (the fuzz build's extra tools).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache python3 unicode-data
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-liberation2
  libharfbuzz-dev libfribidi-dev libthai-dev fonts-dejavu-core fonts-tlwg-garuda-ttf fonts-droid-fallback
  libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libsqlite3-dev libx11-dev libwayland-dev libxkbcommon-dev libpng-dev libdbus-1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick ffmpeg sox sqlite3 jq time
  libegl-mesa0 libgl1-mesa-dri sway grim wtype cage xwayland
  speech-dispatcher libspeechd2 dbus-daemon
)
[ $# -gt 0 ] && packages=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo)
else
  echo "install-deps: these packages are missing and I cannot install them (not root, no sudo):" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
