#!/usr/bin/env bash
# Builds the fontconfig of the portable folder (run in the build root after freetype.sh, see
# build.sh) from Debian 12's fontconfig source package (fetched by source.sh, see bundle.sh) with
# fontconfig's own configure, against the folder's FreeType.
# Why not Debian 11's own 2.13.1: it reads `<dir prefix="relative">` in the folder's fonts.conf
# against the current directory instead of the file's folder, so the folder's fonts were found only
# when the program was started from inside fonts/; it does not know the elements newer machines'
# configurations use (a warning on every start); and it cannot read their font caches (format 8),
# so it scans every font of the machine's again. 2.14 ranks equal faces by the order of their
# folders, so the folder's own copy of a face wins over the machine's.
# The paths compiled in are the machine's, as on any distribution: the configuration in /etc/fonts,
# its caches in /var/cache/fontconfig (the folder's fonts.conf includes /etc/fonts/fonts.conf, which
# names the machine's own cache folders). Only the library, its headers and its pkg-config file are
# installed: nothing is written into the build root's /etc or /var.
# The result is cached: a second run with the same configuration does nothing.
# Usage: fontconfig.sh BUNDLE_DIR   (installs into BUNDLE_DIR/fontconfig/install)
set -euo pipefail
bundle=$(mkdir -p "$1" && cd "$1" && pwd)
work=$bundle/fontconfig
jobs=${JOBS:-2}

options=(
  --disable-static --enable-shared --disable-docs --disable-cache-build
  --sysconfdir=/etc --localstatedir=/var --with-cache-dir=/var/cache/fontconfig
  --with-baseconfigdir=/etc/fonts --with-configdir=/etc/fonts/conf.d
  --with-templatedir=/usr/share/fontconfig/conf.avail --with-xmldir=/usr/share/xml/fontconfig
  --with-default-fonts=/usr/share/fonts --with-add-fonts=/usr/local/share/fonts
)
install_library() {
  make -C src install && make -C fontconfig install && make install-pkgconfigDATA
}
install_command=install_library

source "$(dirname "$0")/build-source.sh"
use_source fontconfig
build_from_source fontconfig COPYING env CC="$cc" PKG_CONFIG_PATH="$bundle/freetype/install/lib/pkgconfig" \
  "$source_dir/configure" --prefix="$install" "${options[@]}"
