#!/usr/bin/env bash
# The portable folder in a minimal Debian root (scripts/bundle-root.sh): checks that the root has
# none of the libraries the folder carries, unpacks the folder there and, inside the root, plays
# the demo as tests/e2e/screens.sh judges it by pixels (the intro video, the intro picture, the
# menu with its title and list drawn, programs started from the list), on an Xvfb of the root's
# own driven by the root's xdotool; then `vestibule --check` in the root reports 0 errors.
# screens.sh and ImageMagick, which take and judge the screenshots, run outside the root and reach
# its display through the X server's abstract socket.
# Usage: bundle-check-root.sh ROOT TARBALL DEMO   (as root; it runs in a mount namespace of its own)
set -euo pipefail
if [ -z "${VESTIBULE_IN_NAMESPACE:-}" ]; then
  exec env VESTIBULE_IN_NAMESPACE=1 unshare --mount --propagation private "$0" "$@"
fi
repo=$(cd "$(dirname "$0")/.." && pwd)
target=$(readlink -f "$1")
tarball=$(readlink -f "$2")
demo=$(readlink -f "$3")
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# --- The root has nothing the folder carries --------------------------------------------------------
carried=$(find "$target/usr" "$target/lib"* -regextype egrep \
  -regex '.*/lib(SDL2|fontconfig|sqlite3|avcodec|avutil|swscale|swresample|expat)[^/]*\.so[^/]*' 2>/dev/null || true)
[ -z "$carried" ] || fail "the root has libraries the folder carries: $carried"
fonts=$(find "$target/usr/share/fonts" -name '*.[ot]tf' 2>/dev/null | head -n 3 || true)
[ -z "$fonts" ] || fail "the root has fonts: $fonts"
freetype=$(find "$target/usr/lib" -name 'libfreetype.so*' | head -n 1)
echo "  the root has no SDL, fontconfig, SQLite, Expat, FFmpeg or fonts" \
  "(glibc $(chroot "$target" /usr/bin/ldd --version | head -n 1 | grep -o '[0-9.]*$'))"
[ -z "$freetype" ] || echo "  (its Xvfb brings a FreeType for the X server's own fonts; the folder's is the one the menu maps)"

# --- Mounts the program needs: /proc (it finds itself through /proc/self/exe), /dev ------------------
mount -t proc proc "$target/proc"
mount --bind /dev "$target/dev"
opt=/opt/vestibule-check
rm -rf "${target:?}$opt" "$target"/tmp/tmp.* "$target"/tmp/.X*-lock "$target"/tmp/.X11-unix
mkdir -p "$target$opt/product"
tar -xzf "$tarball" -C "$target$opt/product"
cp -r "$demo/WH_Data" "$target$opt/product/WH_Data"
program=$opt/product/vestibule/vestibule

# --- An Xvfb of the root's own --------------------------------------------------------------------
exec 3<>"$target/tmp/displayfd"
chroot "$target" Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -ac -noreset >"$target/tmp/xvfb.log" 2>&1 &
xvfb=$!
work=$(mktemp -d)
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work" "${target:?}$opt"
}
trap cleanup EXIT
display=""
for _ in $(seq 1 100); do
  display=$(head -n1 "$target/tmp/displayfd" 2>/dev/null || true)
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || {
  cat "$target/tmp/xvfb.log"
  fail "the root's Xvfb did not start"
  exit 1
}
export DISPLAY=":$display"

# The program and xdotool as screens.sh calls them, each run inside the root: the program in the
# folder the test works in (under the root's /tmp), with the registry there too.
mkdir -p "$work/bin"
cat >"$work/bin/vestibule" <<EOF
#!/bin/sh
mkdir -p -m 700 "$target/tmp/runtime"
exec chroot "$target" /usr/bin/env -C "\${PWD#$target}" -i PATH=/usr/bin:/bin HOME=/tmp DISPLAY="$DISPLAY" \
  XDG_RUNTIME_DIR=/tmp/runtime TMP=/tmp VESTIBULE_REGISTRY="\${VESTIBULE_REGISTRY#$target}" $program "\$@"
EOF
cat >"$work/bin/xdotool" <<EOF
#!/bin/sh
exec chroot "$target" /usr/bin/env -i DISPLAY="$DISPLAY" /usr/bin/xdotool "\$@"
EOF
chmod +x "$work/bin/vestibule" "$work/bin/xdotool"

echo "  the demo in the root, judged by screenshots (tests/e2e/screens.sh):"
if ! TMPDIR="$target/tmp" PATH="$work/bin:$PATH" "$repo/tests/e2e/screens.sh" "$work/bin/vestibule" \
  "$repo/tools/make-demo.sh" "$demo" 2>&1 | sed 's/^/    /'; then
  fail "the demo did not play as it should in the root"
fi

# --- The content checker in the root ---------------------------------------------------------------
rc=0
chroot "$target" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp "$program" --check "$opt/product" >"$work/check.txt" 2>&1 || rc=$?
summary=$(tail -n 1 "$work/check.txt")
echo "  --check in the root: $summary (status $rc)"
[ "$rc" = 0 ] && [ "$summary" = "0 errors, 0 warnings: the menu would run without an error." ] ||
  fail "--check in the root: status $rc, $summary"

[ "$failures" -eq 0 ] || exit 1
echo "  PASS"
