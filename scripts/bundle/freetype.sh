#!/usr/bin/env bash
# Builds the FreeType of the portable folder (run in the build root, see build.sh) from Debian 12's
# freetype source package (fetched by source.sh, see bundle.sh) with FreeType's own configure, as
# Debian builds it but without HarfBuzz, Brotli and bzip2: the menu's faces are TrueType files, and
# HarfBuzz is the machine's, opened by the program at run time only for text that needs shaping.
# Why not Debian 11's own 2.10: the machine's HarfBuzz, loaded into the program, binds to this
# FreeType, and Debian 12's and 13's ask for functions 2.10 lacks (FT_Get_Transform, the colour
# glyph paint functions), so shaping would fail there; 2.12 is also the FreeType the tests' pixels
# come from on the build machine. PNG (colour bitmap glyphs) is the folder's libpng, zlib the
# machine's. The result is cached: a second run with the same configuration does nothing.
# Usage: freetype.sh BUNDLE_DIR   (installs into BUNDLE_DIR/freetype/install)
set -euo pipefail
bundle=$(mkdir -p "$1" && cd "$1" && pwd)
work=$bundle/freetype
jobs=${JOBS:-2}

options=(
  --disable-static --enable-shared
  --with-zlib=yes --with-png=yes --without-harfbuzz --without-brotli --without-bzip2 --without-librsvg
)

# Without libtool's .la file, which would make fontconfig's libtool link write this install folder
# into libfontconfig's RUNPATH.
install_without_la() { make install && rm -f "$install"/lib/*.la; }
install_command=install_without_la

source "$(dirname "$0")/build-source.sh"
use_source freetype
build_from_source FreeType "LICENSE.TXT docs/FTL.TXT" env CC="$cc" "$source_dir/configure" --prefix="$install" "${options[@]}"
