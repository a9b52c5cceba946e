#!/usr/bin/env bash
# Starts the menu in the demo folder: run-demo.sh PROGRAM DEMO_DIR
# The menu finds its content folder WH_Data relative to the current directory, so it runs in DEMO_DIR.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 PROGRAM DEMO_DIR" >&2
  exit 2
fi
program=$1
demo=$2

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the menu is a full-screen window and needs a graphical session." >&2
  echo "Run it from a desktop session, or under Xvfb: xvfb-run -s '-screen 0 1024x768x24' make run" >&2
  exit 1
fi
if [ ! -x "$program" ]; then
  echo "run-demo: the program '$program' is missing or not executable; build it with make" >&2
  exit 1
fi
if [ ! -d "$demo/WH_Data" ]; then
  echo "run-demo: '$demo' holds no WH_Data folder; make it with tools/make-demo.sh $demo" >&2
  exit 1
fi

program=$(readlink -f "$program")
cd "$demo"
exec "$program"
