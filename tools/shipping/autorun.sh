#!/bin/sh
# An example autorun.sh for the root of a product's medium (CD, USB stick): desktops offer to run it
# when the medium is mounted. It starts the menu on the medium's own content, wherever it is mounted.
exec vestibule -C "$(dirname "$(readlink -f "$0")")"
