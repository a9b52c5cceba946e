#!/bin/sh
# An example autorun.sh for the root of a product's medium (CD, USB stick): desktops offer to run it
# when the medium is mounted. It starts the menu on the medium's own content, wherever it is mounted:
# the portable folder's program when the medium carries the folder `vestibule` beside WH_Data (the
# unpacked vestibule-<version>-linux-x86_64.tar.gz), else the installed program.
here=$(dirname "$(readlink -f "$0")")
if [ -x "$here/vestibule/vestibule" ]; then
  exec "$here/vestibule/vestibule" -C "$here"
fi
exec vestibule -C "$here"
