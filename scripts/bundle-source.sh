#!/usr/bin/env bash
# Fetches and unpacks one of Debian 12's source packages the way apt reaches every Debian package:
# `apt-get source` with an apt configuration of the build's own (APT_DIR/apt.conf and its
# sources.list of deb-src entries), so the machine's own sources and state stay as they are.
# Once unpacked, the source is kept; prints the unpacked folder.
# Usage: scripts/bundle-source.sh APT_DIR DEST_DIR PACKAGE
set -euo pipefail
apt_dir=$(mkdir -p "$1" && cd "$1" && pwd)
dest=$(mkdir -p "$2" && cd "$2" && pwd)
package=$3
suite=bookworm
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

if [ -f "$dest/.complete" ]; then
  ls -d "$dest/$package"-*/ | head -n 1 | sed 's:/$::'
  exit 0
fi

mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $suite-security main
EOF
[ -f "$apt_dir/status" ] || : >"$apt_dir/status"
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State "$apt_dir";
Dir::State::Lists "$apt_dir/lists";
Dir::State::status "$apt_dir/status";
Dir::Cache "$apt_dir/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
APT::Sandbox::User "root";
EOF
export APT_CONFIG=$apt_dir/apt.conf
# The lists are read again only when they are a day old.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ]; then
  apt-get update -qq >&2
fi
rm -rf "$dest" && mkdir -p "$dest"
echo "bundle-source: fetching Debian's $package source ($suite)" >&2
(cd "$dest" && apt-get source -qq "$package" >/dev/null)
touch "$dest/.complete"
ls -d "$dest/$package"-*/ | head -n 1 | sed 's:/$::'
