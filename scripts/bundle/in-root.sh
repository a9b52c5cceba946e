#!/usr/bin/env bash
# Runs a command inside a Debian root made by root.sh, in a mount namespace of its own: the
# repository is seen there read-only as /src, the bundle's build folder as /bundle, with /proc and
# /dev of the machine's; the command runs with a clean environment (JOBS passed on) and ccache's
# cache in /bundle/ccache. The mounts go away with the namespace.
# Usage: in-root.sh ROOT REPO BUNDLE_DIR COMMAND [ARG...]   (as root)
set -euo pipefail
if [ -z "${VESTIBULE_IN_NAMESPACE:-}" ]; then
  exec env VESTIBULE_IN_NAMESPACE=1 unshare --mount --propagation private "$0" "$@"
fi
target=$(readlink -f "$1")
repo=$(readlink -f "$2")
bundle=$(readlink -f "$3")
shift 3
mkdir -p "$target/src" "$target/bundle"
mount --bind "$repo" "$target/src"
mount -o remount,bind,ro "$target/src"
mount --bind "$bundle" "$target/bundle"
mount -t proc proc "$target/proc"
mount --bind /dev "$target/dev"
exec chroot "$target" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/tmp LANG=C.UTF-8 \
  JOBS="${JOBS:-2}" CCACHE_DIR=/bundle/ccache CCACHE_BASEDIR=/ "$@"
