#!/bin/sh
# An example autorun.sh for the root of a product's medium (CD, USB stick) that carries the portable
# folder: the medium's root holds WH_Data, this file and the folder `vestibule` (the unpacked
# vestibule-<version>-linux-x86_64.tar.gz). Desktops offer to run it when the medium is mounted; it
# starts the menu on the medium's own content, wherever the medium is mounted.
here=$(dirname "$(readlink -f "$0")")
exec "$here/vestibule/vestibule" -C "$here"
