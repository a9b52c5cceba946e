#!/usr/bin/env bash
# Builds the portable folder inside the Debian 11 build root (bundle.sh runs it there through
# in-root.sh), so that every file of it asks for nothing newer than that system's C library:
# FFmpeg, SDL2, FreeType and fontconfig from their Debian sources (ffmpeg.sh, sdl.sh, freetype.sh,
# fontconfig.sh), the program and its video module linked against them, the libraries found by carry.cmake, the fonts and the licence texts of
# everything carried, into BUNDLE_DIR/stage/vestibule.
# Usage: build.sh REPO BUNDLE_DIR   (inside the root: build.sh /src /bundle)
set -euo pipefail
repo=$1
bundle=$2
here=$repo/scripts/bundle
jobs=${JOBS:-2}

JOBS=$jobs "$here/ffmpeg.sh" "$bundle"
JOBS=$jobs "$here/sdl.sh" "$bundle"
JOBS=$jobs "$here/freetype.sh" "$bundle"
JOBS=$jobs "$here/fontconfig.sh" "$bundle"
# The libraries built here, found before the build root's own copies (pkg-config and carry.cmake).
built_libraries=("$bundle/sdl/install/lib" "$bundle/freetype/install/lib" "$bundle/fontconfig/install/lib")

# --- The program and its module, linked against the bundle's SDL, FreeType, fontconfig and FFmpeg --
# pkg-config's answers stay in CMake's cache: when the libraries built here change, it is made anew.
# (GoogleTest's own package configuration gives the gmock target that CMake 3.18's module lacks;
# check.sh builds the media tests here.)
libraries_stamp="${built_libraries[*]} $(cat "$bundle"/{sdl,freetype,fontconfig}/install/version | tr '\n' ' ')"
if [ "$(cat "$bundle/build/.libraries" 2>/dev/null)" != "$libraries_stamp" ]; then
  rm -f "$bundle/build/CMakeCache.txt"
fi
PKG_CONFIG_PATH=$(printf '%s/pkgconfig:' "${built_libraries[@]}") cmake -S "$repo" -B "$bundle/build" -G Ninja \
  -DVESTIBULE_BUNDLE=ON -DVESTIBULE_BUNDLE_FFMPEG="$bundle/ffmpeg/install" \
  -DVESTIBULE_BUILD_BENCH=OFF -DCMAKE_FIND_PACKAGE_PREFER_CONFIG=ON >/dev/null
cmake --build "$bundle/build" -j "$jobs" --target vestibule vestibule_video
echo "$libraries_stamp" >"$bundle/build/.libraries"

folder=$bundle/stage/vestibule
rm -rf "$bundle/stage"
mkdir -p "$folder/lib/vestibule" "$folder/fonts" "$folder/licenses"
strip_into() { strip --strip-unneeded -o "$2" "$1"; }
strip_into "$bundle/build/vestibule" "$folder/vestibule"
strip_into "$bundle/build/lib/vestibule/video.so" "$folder/lib/vestibule/video.so"

# --- Libraries: what the program and the module need that a desktop may lack ----------------------
# Each is put in lib/ under its soname, the name the program and the other libraries ask for. The
# libraries built here go there first; carry.cmake then resolves the staged program and module the
# way the loader will (their RPATH leads to lib/), so these are taken before the build root's own
# copies of the same libraries, for their dependents too.
soname_of() { objdump -p "$1" | awk '$1 == "SONAME" { print $2 }'; }
for dir in "${built_libraries[@]}"; do
  for library in "$dir"/lib*.so; do
    strip_into "$(readlink -f "$library")" "$folder/lib/$(soname_of "$library")"
  done
done
cmake -DPROGRAM="$folder/vestibule" -DMODULE="$folder/lib/vestibule/video.so" \
  -DLIBRARY_DIRS="$folder/lib" -DOUT="$bundle/carried.txt" -P "$here/carry.cmake"
licences=$folder/licenses/README
cat >"$licences" <<TEXT
Licence texts of what this folder carries besides Vestibule itself, as Debian ships them
(each library's file beside this one is named after its Debian package):

lib/libSDL2-2.0.so.0: SDL2 $(cat "$bundle/sdl/install/version") (zlib licence), built from Debian's source.
  SDL2.LICENSE.txt, SDL2.copyright
lib/libfreetype.so.6: FreeType $(cat "$bundle/freetype/install/version") (FreeType licence, chosen from its
  FreeType licence or GPL 2), built from Debian's source.  FreeType.LICENSE.TXT, FreeType.FTL.TXT,
  FreeType.copyright
lib/libfontconfig.so.1: fontconfig $(cat "$bundle/fontconfig/install/version") (MIT-style licence), built from
  Debian's source.  fontconfig.COPYING, fontconfig.copyright
lib/vestibule/video.so: FFmpeg $(cat "$bundle/ffmpeg/install/version") (LGPL 2.1 or later), built from
  Debian's source, and zlib, both linked into the module. Vestibule's sources rebuild the module
  against another FFmpeg (scripts/bundle/ffmpeg.sh, cmake/bundle.cmake).
  FFmpeg.COPYING.LGPLv2.1, FFmpeg.copyright, zlib1g.copyright
vestibule, lib/vestibule/video.so: the GCC C++ runtime, linked in (GPL 3 with the GCC Runtime
  Library Exception).  libstdc++6.copyright, libgcc-s1.copyright
TEXT
licence() { cp "$2" "$folder/licenses/$1"; }
licence SDL2.copyright "$bundle/sdl/install/copyright"
licence SDL2.LICENSE.txt "$bundle/sdl/install/LICENSE.txt"
licence FreeType.copyright "$bundle/freetype/install/copyright"
licence FreeType.LICENSE.TXT "$bundle/freetype/install/LICENSE.TXT"
licence FreeType.FTL.TXT "$bundle/freetype/install/FTL.TXT"
licence fontconfig.copyright "$bundle/fontconfig/install/copyright"
licence fontconfig.COPYING "$bundle/fontconfig/install/COPYING"
licence FFmpeg.copyright "$bundle/ffmpeg/install/copyright"
licence FFmpeg.COPYING.LGPLv2.1 "$bundle/ffmpeg/install/COPYING.LGPLv2.1"
# The Debian package that installed a file, under its own name or, on a merged /usr, the other one.
package_of() {
  local path
  for path in "$1" "${1#/usr}" "/usr$1"; do
    dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1 | grep . && return 0
  done
  echo "build.sh: no Debian package installed $1" >&2
  return 1
}
for package in zlib1g libstdc++6 libgcc-s1; do
  licence "$package.copyright" "/usr/share/doc/$package/copyright"
done
while read -r file; do
  case $file in "$bundle"/*) continue ;; esac
  soname=$(basename "$file")
  strip_into "$(readlink -f "$file")" "$folder/lib/$soname"
  package=$(package_of "$(readlink -f "$file")")
  licence "$package.copyright" "/usr/share/doc/$package/copyright"
  echo "lib/$soname: Debian's $package $(dpkg-query -W -f='${Version}' "$package").  $package.copyright" >>"$licences"
done <"$bundle/carried.txt"

# --- Fonts, found through the folder's own fontconfig configuration ------------------------------
# Liberation Sans for the faces the menu asks for; DejaVu Sans for Latin, Greek, Cyrillic, Hebrew,
# Arabic and Vietnamese; Garuda for Thai (the face the tests draw Thai with, scripts/install-deps.sh);
# WenQuanYi Micro Hei for Chinese, Japanese and Korean (the tests' Droid Sans Fallback has no Hangul).
fonts=(
  /usr/share/fonts/truetype/liberation2/LiberationSans-{Regular,Bold,Italic,BoldItalic}.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans{,-Bold}.ttf
  /usr/share/fonts/truetype/tlwg/Garuda{,-Bold}.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
)
for font in "${fonts[@]}"; do
  cp "$font" "$folder/fonts/"
  package=$(package_of "$font")
  [ -e "$folder/licenses/$package.copyright" ] && continue
  licence "$package.copyright" "/usr/share/doc/$package/copyright"
  echo "fonts/: Debian's $package $(dpkg-query -W -f='${Version}' "$package").  $package.copyright" >>"$licences"
done
cp "$here/fonts.conf" "$folder/fonts/fonts.conf"

# --- libthai's word dictionary, for Thai line breaks on a system without libthai's data ----------
# The carried libthai looks for it in LIBTHAI_DICTDIR and where Debian puts it; when neither has it,
# the program opens this copy (toolkit/gdi/line_breaks.cpp).
dictionary=/usr/share/libthai/thbrk.tri
mkdir -p "$folder/share/libthai"
cp "$dictionary" "$folder/share/libthai/"
package=$(package_of "$dictionary")
licence "$package.copyright" "/usr/share/doc/$package/copyright"
echo "share/libthai/thbrk.tri: Debian's $package $(dpkg-query -W -f='${Version}' "$package").  $package.copyright" >>"$licences"

# --- Examples for the product, and the README ----------------------------------------------------
install -m 755 "$repo/tools/shipping/autorun.sh" "$folder/autorun.sh"
install -m 644 "$repo/tools/shipping/moonweir.desktop" "$folder/moonweir.desktop"
install -m 644 "$repo/README.md" "$folder/README.md"
install -m 644 "$repo/docs/vestibule.1" "$folder/vestibule.1"
