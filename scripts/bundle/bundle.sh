#!/usr/bin/env bash
# Makes the portable folder (`make bundle`): the program, its video module with an FFmpeg of its own,
# the libraries a desktop cannot be counted on to have, fonts for every script the content's code
# pages write, the licence texts of all of them and an example autorun.sh and desktop entry, in one
# folder that runs from wherever it is put; packed as OUT_DIR/vestibule-<version>-linux-x86_64.tar.gz.
# The folder is built inside a minimal Debian 11 root (root.sh, build.sh), the oldest system it
# runs on, so that nothing in it asks for a newer C library. Needs root (mmdebstrap, chroot).
# Which library is carried and which comes from the machine, and why: README.md, "A portable folder".
# Usage: scripts/bundle/bundle.sh BUNDLE_DIR OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
bundle=$(mkdir -p "$1" && cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
jobs=${JOBS:-2}
if [ "$(id -u)" -ne 0 ]; then
  echo "bundle: the folder is built in a Debian 11 root, which needs root (mmdebstrap, chroot)" >&2
  exit 1
fi

# The build root, and the sources (fetched here, where apt and the archive's keys are current):
# FFmpeg, FreeType and fontconfig from Debian 12, SDL2 from Debian 13 (2.30 and later fix Wayland
# faults of 2.26); freetype.sh and fontconfig.sh say why not Debian 11's own.
"$repo/scripts/install-deps.sh" mmdebstrap dpkg-dev binutils
build_root=$bundle/roots/bullseye-build
"$here/root.sh" build bullseye "$build_root"
"$here/source.sh" "$bundle/apt" "$bundle/ffmpeg/source" bookworm ffmpeg >/dev/null
"$here/source.sh" "$bundle/apt" "$bundle/sdl/source" trixie libsdl2 >/dev/null
"$here/source.sh" "$bundle/apt" "$bundle/freetype/source" bookworm freetype >/dev/null
"$here/source.sh" "$bundle/apt" "$bundle/fontconfig/source" bookworm fontconfig >/dev/null

JOBS=$jobs "$here/in-root.sh" "$build_root" "$repo" "$bundle" /src/scripts/bundle/build.sh /src /bundle

# --- Pack ------------------------------------------------------------------------------------------
stage=$bundle/stage
folder=$stage/vestibule
version=$("$folder/vestibule" --version | grep -o '[0-9][0-9.]*' | head -n 1)
name=vestibule-$version-linux-x86_64
rm -f "$out/$name.tar.gz"
tar -C "$stage" --owner=0 --group=0 --sort=name -cf - vestibule | gzip -9 >"$out/$name.tar.gz"
glibc=$("$here/glibc.sh" "$folder")
echo "bundle: $out/$name.tar.gz: $(($(stat -c %s "$out/$name.tar.gz") / 1024)) KiB packed," \
  "$(du -sk "$folder" | cut -f1) KiB unpacked; needs glibc $glibc or newer"
echo "bundle: carries $(cd "$folder/lib" && ls -d lib*.so* | tr '\n' ' ')"
