#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display of its own: with-xvfb.sh WIDTHxHEIGHT command [args...]
# The command gets DISPLAY, and a private XDG_RUNTIME_DIR so running copies of other tests don't count.
# Instead of a size, Xvfb's own screen options may be given in one word, e.g. several monitors:
# "+xinerama -screen 0 800x600x24 -screen 1 1024x768x24".
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib/xvfb.sh"
size=$1; shift
runtime=$(mktemp -d /tmp/vestibule-e2e-XXXXXX)
chmod 700 "$runtime"
xvfb=""
cleanup() { [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }; rm -rf "$runtime"; }
trap cleanup EXIT
case "$size" in
  [-+]*) read -r -a screens <<<"$size" ;;
  *) screens=(-screen 0 "${size}x24") ;;
esac
start_xvfb "$runtime" -- "${screens[@]}"
export XDG_RUNTIME_DIR="$runtime"
unset SDL_VIDEODRIVER
"$@"
