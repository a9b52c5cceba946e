#!/usr/bin/env bash
# Installs the Debian package that `make package` made with apt-get, runs the installed program's
# --version and --help (and --check on a demo folder when one is given) and finds its manual page,
# then removes the package again. Needs root (or sudo) and changes the machine while it runs: it is
# not part of `make test`.
# Usage: scripts/check-package.sh build/vestibule_*.deb [DEMO_FOLDER]
set -euo pipefail
deb=$(readlink -f "$1")
demo=${2:+$(readlink -f "$2")}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
cleanup() { $sudo apt-get remove -y -qq vestibule >/dev/null 2>&1 || true; }
trap cleanup EXIT
$sudo apt-get install -y -qq "$deb" >/dev/null
echo "installed: $(dpkg-query -W -f '${Package} ${Version}' vestibule)"
/usr/bin/vestibule --version
/usr/bin/vestibule --help | head -n 1
if [ -n "$demo" ]; then
  /usr/bin/vestibule --check "$demo" | tail -n 1 || { echo "FAIL: --check finds fault with the demo"; exit 1; }
fi
[ -f /usr/lib/vestibule/video.so ] || { echo "FAIL: the video module is missing"; exit 1; }
man -w vestibule >/dev/null || { echo "FAIL: man vestibule finds no page"; exit 1; }
echo "PASS: the package installs and runs"
