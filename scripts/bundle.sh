#!/usr/bin/env bash
# Makes the portable folder (`make bundle`): the program, its video module with an FFmpeg of its own,
# the libraries a desktop cannot be counted on to have, the fonts the menu draws with, the licence
# texts of all of them and an example autorun.sh and desktop entry, in one folder that runs from
# wherever it is put; packed as OUT_DIR/vestibule-<version>-linux-x86_64.tar.gz.
# Which library is carried and which comes from the machine, and why: README.md, "A portable folder".
# Usage: scripts/bundle.sh BUNDLE_DIR OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bundle=$(mkdir -p "$1" && cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
jobs=${JOBS:-2}
multiarch=/usr/lib/x86_64-linux-gnu

# What building the folder needs besides what the program's own build needs: FFmpeg's assembler,
# the source packages' tools, a static zlib, the headers SDL is built against, the fonts.
"$root/scripts/install-deps.sh"
"$root/scripts/install-deps.sh" nasm dpkg-dev zlib1g-dev libsdl2-dev libx11-dev libxext-dev \
  libxcursor-dev libxi-dev libxrandr-dev libxss-dev libxfixes-dev libwayland-dev libxkbcommon-dev \
  libdecor-0-dev libasound2-dev libpulse-dev libegl-dev libgl-dev libgles-dev wayland-protocols \
  fonts-liberation2 binutils

JOBS=$jobs "$root/scripts/bundle-ffmpeg.sh" "$bundle"
JOBS=$jobs "$root/scripts/bundle-sdl.sh" "$bundle"

# --- The program and its module, linked against the bundle's SDL and FFmpeg ------------------------
PKG_CONFIG_PATH="$bundle/sdl/install/lib/pkgconfig" cmake -S "$root" -B "$bundle" -G Ninja \
  -DVESTIBULE_BUNDLE=ON -DVESTIBULE_BUNDLE_FFMPEG="$bundle/ffmpeg/install" -DVESTIBULE_BUILD_BENCH=OFF >/dev/null
cmake --build "$bundle" -j "$jobs" --target vestibule vestibule_video

version=$("$bundle/vestibule" --version | grep -o '[0-9][0-9.]*' | head -n 1)
name=vestibule-$version-linux-x86_64
stage=$bundle/stage
folder=$stage/vestibule
rm -rf "$stage"
mkdir -p "$folder/lib/vestibule" "$folder/fonts" "$folder/licenses"

strip_into() { strip --strip-unneeded -o "$2" "$1"; }
strip_into "$bundle/vestibule" "$folder/vestibule"
strip_into "$bundle/lib/vestibule/video.so" "$folder/lib/vestibule/video.so"

# --- Libraries: the bundle's SDL, and the machine's copies of what a desktop may lack --------------
# Each is put in lib/ under its soname, the name the program and the other libraries ask for.
carry() {
  local file=$1 soname
  soname=$(objdump -p "$file" | awk '/SONAME/ { print $2 }')
  strip_into "$(readlink -f "$file")" "$folder/lib/$soname"
}
carry "$bundle/sdl/install/lib/libSDL2-2.0.so.0"
for library in libfreetype.so.6 libpng16.so.16 libbrotlidec.so.1 libbrotlicommon.so.1 \
  libfontconfig.so.1 libexpat.so.1 libsqlite3.so.0; do
  file=$multiarch/$library
  [ -e "$file" ] || file=/lib/x86_64-linux-gnu/$library
  carry "$file"
done

# Nothing in the folder may need a library that is neither in lib/ nor one of those the machine
# provides (README.md: the C library, zlib, the X11, Wayland, sound and GL client libraries).
machine_libraries='^(ld-linux-x86-64|libc|libm|libdl|libpthread|librt|libz|libX[A-Za-z0-9]*|libxcb[-a-z0-9]*|libwayland-[a-z]+|libxkbcommon[-a-z0-9]*|libdecor-0|libasound|libpulse[-a-z]*|libGL|libEGL|libOpenGL|libGLX)\.so'
for file in "$folder/vestibule" "$folder/lib/vestibule/video.so" "$folder"/lib/*.so*; do
  for needed in $(objdump -p "$file" | awk '/NEEDED/ { print $2 }'); do
    [ -e "$folder/lib/$needed" ] || [[ $needed =~ $machine_libraries ]] || {
      echo "bundle: $(basename "$file") needs $needed, which the folder neither carries nor expects" >&2
      exit 1
    }
  done
done

# --- Fonts, found through the folder's own fontconfig configuration ------------------------------
for face in Regular Bold Italic BoldItalic; do
  cp /usr/share/fonts/truetype/liberation2/LiberationSans-$face.ttf "$folder/fonts/"
done
cp "$root/scripts/bundle/fonts.conf" "$folder/fonts/fonts.conf"

# --- Licence texts of everything carried -----------------------------------------------------------
licence() { cp "$2" "$folder/licenses/$1"; }
licence SDL2.copyright "$bundle/sdl/install/copyright"
licence SDL2.LICENSE.txt "$bundle/sdl/install/LICENSE.txt"
licence FFmpeg.copyright "$bundle/ffmpeg/install/copyright"
licence FFmpeg.COPYING.LGPLv2.1 "$bundle/ffmpeg/install/COPYING.LGPLv2.1"
for package in libfreetype6 libpng16-16 libbrotli1 libfontconfig1 libexpat1 libsqlite3-0 zlib1g \
  libstdc++6 libgcc-s1 fonts-liberation2; do
  licence "$package.copyright" "/usr/share/doc/$package/copyright"
done
cat >"$folder/licenses/README" <<EOF
Licence texts of what this folder carries besides Vestibule itself, as Debian ships them:

lib/libSDL2-2.0.so.0: SDL2 $(cat "$bundle/sdl/install/version") (zlib licence), built from Debian's source.
  SDL2.LICENSE.txt, SDL2.copyright
lib/vestibule/video.so: FFmpeg $(cat "$bundle/ffmpeg/install/version") (LGPL 2.1 or later), built from
  Debian's source, and zlib, both linked into the module. Vestibule's sources rebuild the module
  against another FFmpeg (scripts/bundle-ffmpeg.sh, cmake/bundle.cmake).
  FFmpeg.COPYING.LGPLv2.1, FFmpeg.copyright, zlib1g.copyright
lib/libfreetype.so.6: FreeType (FreeType licence or GPL 2).  libfreetype6.copyright
lib/libpng16.so.16: libpng.  libpng16-16.copyright
lib/libbrotlidec.so.1, lib/libbrotlicommon.so.1: Brotli (MIT).  libbrotli1.copyright
lib/libfontconfig.so.1: fontconfig.  libfontconfig1.copyright
lib/libexpat.so.1: Expat (MIT).  libexpat1.copyright
lib/libsqlite3.so.0: SQLite (public domain).  libsqlite3-0.copyright
vestibule, lib/vestibule/video.so: the GCC C++ runtime, linked in (GPL 3 with the GCC Runtime
  Library Exception).  libstdc++6.copyright, libgcc-s1.copyright
fonts/LiberationSans-*.ttf: Liberation Sans (SIL Open Font License 1.1).  fonts-liberation2.copyright
EOF

# --- Examples for the product, and the README ----------------------------------------------------
install -m 755 "$root/scripts/bundle/autorun.sh" "$folder/autorun.sh"
install -m 644 "$root/scripts/bundle/moonweir.desktop" "$folder/moonweir.desktop"
install -m 644 "$root/README.md" "$folder/README.md"
install -m 644 "$root/docs/vestibule.1" "$folder/vestibule.1"

# --- Pack ------------------------------------------------------------------------------------------
rm -f "$out/$name.tar.gz"
tar -C "$stage" --owner=0 --group=0 --sort=name -cf - vestibule | gzip -9 >"$out/$name.tar.gz"
glibc=$("$root/scripts/bundle-glibc.sh" "$folder")
echo "bundle: $out/$name.tar.gz: $(($(stat -c %s "$out/$name.tar.gz") / 1024)) KiB packed," \
  "$(du -sk "$folder" | cut -f1) KiB unpacked; needs glibc $glibc or newer"
