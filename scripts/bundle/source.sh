#!/usr/bin/env bash
# Fetches and unpacks one of Debian's source packages the way apt reaches every Debian package:
# `apt-get source` with an apt configuration of the build's own (APT_DIR/apt.conf and a
# sources.list of deb-src entries for the archive this machine's apt uses, apt-mirror.sh), so the
# machine's own sources and state stay as they are. Once unpacked, the source is kept; prints the
# unpacked folder.
# Usage: source.sh APT_DIR DEST_DIR SUITE PACKAGE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
apt_dir=$(mkdir -p "$1" && cd "$1" && pwd)
dest=$(mkdir -p "$2" && cd "$2" && pwd)
suite=$3
package=$4
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

if [ -f "$dest/.complete" ] && [ "$(cat "$dest/.complete")" = "$suite" ]; then
  ls -d "$dest/$package"-*/ | head -n 1 | sed 's:/$::'
  exit 0
fi

mirror=$("$here/apt-mirror.sh")
security=$("$here/apt-mirror.sh" security)
apt_dir=$apt_dir/$suite
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
{
  echo "deb-src [signed-by=$keyring] $mirror $suite main"
  echo "deb-src [signed-by=$keyring] $mirror $suite-updates main"
  [ -z "$security" ] || echo "deb-src [signed-by=$keyring] $security $suite-security main"
} >"$apt_dir/sources.list"
[ -f "$apt_dir/status" ] || : >"$apt_dir/status"
cat >"$apt_dir/apt.conf" <<CONF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State "$apt_dir";
Dir::State::Lists "$apt_dir/lists";
Dir::State::status "$apt_dir/status";
Dir::Cache "$apt_dir/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
APT::Sandbox::User "root";
CONF
export APT_CONFIG=$apt_dir/apt.conf
# The lists are read again only when they are a day old.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ]; then
  apt-get update -qq >&2
fi
rm -rf "$dest" && mkdir -p "$dest"
echo "source.sh: fetching Debian's $package source ($suite)" >&2
(cd "$dest" && apt-get source -qq "$package" >/dev/null)
echo "$suite" >"$dest/.complete"
ls -d "$dest/$package"-*/ | head -n 1 | sed 's:/$::'
