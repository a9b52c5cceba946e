#!/usr/bin/env bash
# The portable folder in a minimal Debian root (root.sh try): checks that the root has
# none of the libraries the folder carries, unpacks the folder there and, inside the root, plays
# the demo as tests/e2e/screens.sh judges it by pixels (the intro video, the intro picture, the
# menu with its title and list drawn, programs started from the list), on an Xvfb of the root's
# own driven by the root's xdotool; then `vestibule --check` in the root reports 0 errors.
# screens.sh and ImageMagick, which take and judge the screenshots, run outside the root and reach
# its display through the X server's abstract socket.
# Usage: check-root.sh ROOT TARBALL DEMO   (as root; it runs in a mount namespace of its own)
set -euo pipefail
if [ -z "${VESTIBULE_IN_NAMESPACE:-}" ]; then
  exec env VESTIBULE_IN_NAMESPACE=1 unshare --mount --propagation private "$0" "$@"
fi
repo=$(cd "$(dirname "$0")/../.." && pwd)
target=$(readlink -f "$1")
tarball=$(readlink -f "$2")
demo=$(readlink -f "$3")
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# --- The root has nothing of SDL, fontconfig, FFmpeg or fonts -------------------------------------
# (Its essential packages and Xvfb bring a FreeType, Expat and SQLite of their own: that the menu
# maps the folder's copies instead is checked below.)
carried=$(find "$target/usr" -regextype egrep \
  -regex '.*/lib(SDL2|fontconfig|avcodec|avutil|swscale|swresample)[^/]*\.so[^/]*' 2>/dev/null || true)
[ -z "$carried" ] || fail "the root has libraries the folder carries: $carried"
fonts=$(find "$target/usr/share/fonts" -name '*.[ot]tf' 2>/dev/null | head -n 3 || true)
[ -z "$fonts" ] || fail "the root has fonts: $fonts"
echo "  the root has no SDL, fontconfig, FFmpeg or fonts" \
  "(glibc $(chroot "$target" /usr/bin/ldd --version | head -n 1 | grep -o '[0-9.]*$'))"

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
work=$(mktemp -d)
menu=""
xvfb=""
cleanup() {
  [ -n "$menu" ] && kill "$menu" 2>/dev/null || true
  [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
  rm -rf "$work" "${target:?}$opt" "$target/tmp/maps" "$target/tmp/displayfd"
}
trap cleanup EXIT
source "$repo/tests/e2e/lib/xvfb.sh"
start_xvfb "$target/tmp" chroot "$target" -- -screen 0 800x600x24 -ac || { fail "the root's Xvfb did not start"; exit 1; }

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

# The libraries and the video module the menu maps while the intro video plays are the folder's.
rm -rf "$target/tmp/maps" && mkdir -p "$target/tmp/maps"
cp -r "$demo/WH_Data" "$target/tmp/maps/WH_Data"
(cd "$target/tmp/maps" && exec env VESTIBULE_REGISTRY="$target/tmp/maps/registry.sqlite" \
  "$work/bin/vestibule" >"$work/maps.log" 2>&1) &
menu=$!
for _ in $(seq 1 200); do
  grep -q '/lib/vestibule/video\.so' "/proc/$menu/maps" 2>/dev/null && break
  kill -0 "$menu" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$menu" 2>/dev/null; then
  fail "the menu ended before its video played: $(tail -n 5 "$work/maps.log")"
  exit 1
fi
for library in video.so libSDL2 libfreetype libfontconfig libsqlite3 libexpat libpng16; do
  files=$(awk -v name="/$library" 'index($6, name) { print $6 }' "/proc/$menu/maps" | sort -u)
  if [ -z "$files" ]; then
    fail "$library is not loaded while the video plays"
  elif grep -v -q "$opt/product/vestibule/lib/" <<<"$files"; then
    fail "$library is not the folder's: $files"
  fi
done
! grep -q -E 'lib(avcodec|avutil|swscale|swresample)' "/proc/$menu/maps" || fail "an FFmpeg library of the root's is loaded"
echo "  while the video plays the menu maps from the folder: $(awk '$6 ~ /vestibule-check/ { print $6 }' "/proc/$menu/maps" |
  sort -u | sed 's|.*/vestibule/||' | grep -v '^vestibule$' | tr '\n' ' ')"
kill "$menu"
wait "$menu" 2>/dev/null || true
menu=""

echo "  the demo in the root, judged by screenshots (tests/e2e/screens.sh):"
if ! TMPDIR="$target/tmp" PATH="$work/bin:$PATH" "$repo/tests/e2e/screens.sh" "$work/bin/vestibule" \
  "$repo/tools/make-demo.sh" "$demo" 2>&1 | sed 's/^/    /'; then
  fail "the demo did not play as it should in the root"
fi

# --- The content checker in the root ---------------------------------------------------------------
# Every file is read through the folder's own readers and module. The demo's list also names a
# program of the machine's (/usr/bin/xmessage) that a minimal root lacks (its package would bring
# fontconfig and fonts); that one finding is the root's, and check.sh runs --check with 0
# errors on this machine. Any other error fails.
rc=0
chroot "$target" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp "$program" --check "$opt/product" >"$work/check.txt" 2>&1 || rc=$?
summary=$(tail -n 1 "$work/check.txt")
echo "  --check in the root: $summary (status $rc)"
errors=$(grep -c 'ERROR:' "$work/check.txt" || true)
missing=$(grep -c "ERROR: no program of '/usr/bin\\\\xmessage " "$work/check.txt" || true)
if [ "$errors" != "$missing" ] || [ -e "$target/usr/bin/xmessage" ]; then
  grep -A2 'ERROR:' "$work/check.txt"
  fail "--check in the root: status $rc, $summary"
fi
[ "$missing" = 0 ] || echo "  (its error: the demo's Window Note starts /usr/bin/xmessage, which the root does not have)"

[ "$failures" -eq 0 ] || exit 1
echo "  PASS"
