#!/usr/bin/env bash
# `make bundle-check`: the portable folder made by `make bundle`, tried where it has to work.
# 1. The videos of the AVI codec test play through the bundle's FFmpeg as through the machine's:
#    the media tests (that one, the video module's loading and playing, the video control), built
#    in the bundle's build folder, run in the Debian 11 build root against the bundle's FFmpeg, SDL
#    and video module.
# 2. Its size, and the C library: no ELF file of the folder asks for a glibc symbol version above
#    the floor the README names (2.31, Debian 11's); no library search path leading outside it;
#    fonts for every script, found by the folder's fontconfig; the machine's HarfBuzz satisfied
#    by the folder's FreeType.
# 3. On this machine: --check on the demo with 0 errors; the unpacked folder loads its libraries,
#    module and fonts from inside itself whatever LD_LIBRARY_PATH holds, moved or reached through a
#    symlink (check-here.sh).
# 4. In minimal Debian 13, 12 and 11 roots: the demo played and judged by screenshots, and
#    --check with 0 errors (check-root.sh). Needs root.
# Usage: scripts/bundle/check.sh BUNDLE_DIR OUT_DIR DEMO
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
glibc_floor=2.31
bundle=$(readlink -f "$1")
out=$(readlink -f "$2")
demo=$(readlink -f "$3")
jobs=${JOBS:-2}
tarball=$(ls -t "$out"/vestibule-*-linux-x86_64.tar.gz | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=()

if [ "$(id -u)" -ne 0 ]; then
  echo "bundle-check: the roots it runs in need root (mmdebstrap, chroot)" >&2
  exit 1
fi

echo "== The media tests (the AVI codec test's videos among them) through the bundle's FFmpeg and module, in the Debian 11 build root"
if JOBS=$jobs "$here/in-root.sh" "$bundle/roots/bullseye-build" "$repo" "$bundle" /bin/sh -c \
  'cmake --build /bundle/build -j "$JOBS" --target test_toolkit_media >/dev/null &&
   cd /bundle/build/tests && ./test_toolkit_media --gtest_brief=1' >"$work/media.log" 2>&1; then
  grep -E '^\[ *(PASSED|=+) *\]' "$work/media.log" | sed 's/^/  /'
else
  grep -E '^\[ *(FAILED|=+) *\]|Failure' "$work/media.log" | sed 's/^/  /'
  failures+=("the media tests through the bundle's FFmpeg and module")
fi

echo "== Size and C library"
tar -xzf "$tarball" -C "$work"
packed=$(stat -c %s "$tarball")
unpacked=$(du -sb "$work/vestibule" | cut -f1)
glibc=$("$here/glibc.sh" "$work/vestibule")
echo "  $(basename "$tarball"): $((packed / 1024)) KiB packed (goal 15 MiB), $((unpacked / 1024)) KiB unpacked (goal 40 MiB)"
echo "  needs glibc $glibc or newer (floor $glibc_floor)"
newest=$(printf '%s\n%s\n' "$glibc" "$glibc_floor" | sort -V | tail -n 1)
if [ -z "$glibc" ] || [ "$newest" != "$glibc_floor" ]; then
  "$here/glibc.sh" --list "$work/vestibule" | sed "s/^/  /"
  failures+=("a file of the folder asks for glibc $glibc, above $glibc_floor")
fi
# A search path of a build folder left in a file would be followed on the user's machine: each one
# must lead inside the folder.
foreign=$(find "$work/vestibule" -type f | sort | while read -r file; do
  { objdump -p "$file" 2>/dev/null || true; } | awk -v file="${file#"$work"/}" \
    '($1 == "RPATH" || $1 == "RUNPATH") && $2 !~ /^\$ORIGIN/ { print file ": " $1 " " $2 }'
done)
if [ -n "$foreign" ]; then
  echo "$foreign" | sed 's/^/  /'
  failures+=("a file of the folder searches for libraries outside it")
fi
[ "$packed" -le $((15 * 1024 * 1024)) ] || failures+=("the archive is larger than 15 MiB")
[ "$unpacked" -le $((40 * 1024 * 1024)) ] || failures+=("the unpacked folder is larger than 40 MiB")
grep -q "glibc $glibc_floor or newer" "$repo/README.md" || failures+=("README.md does not say it needs glibc $glibc_floor or newer")

echo "== Fonts for every script of the code pages, found through the folder's fonts.conf and fontconfig"
# One letter a script needs, and the code pages that write it: Latin of 1250, 1254, 1257 and 1258,
# Greek (1253), Cyrillic (1251), Hebrew (1255), Arabic (1256), Thai (874), kana (932), Chinese
# (936, 950) and Hangul (949). Each must come from a face in the folder, found by the folder's own
# fontconfig library (the machine's fc-list on it) from a directory outside the folder, as the
# program is started: the folder's fonts are named relative to fonts.conf, not to where one stands.
letters=(0142:1250 011F:1254 0173:1257 01A1:1258 20AB:1258 03A9:1253 0416:1251 05D0:1255 0628:1256
  0E01:874 3042:932 4E2D:936 9AD4:950 D55C:949)
found=()
for letter in "${letters[@]}"; do
  code=${letter%%:*}
  face=$(cd / && LD_LIBRARY_PATH="$work/vestibule/lib" FONTCONFIG_FILE="$work/vestibule/fonts/fonts.conf" \
    fc-list --format '%{file}\n' ":charset=$code" |
    grep -F "$work/vestibule/fonts/" | sort | head -n 1 || true)
  if [ -n "$face" ]; then
    found+=("U+$code ${face##*/}")
  else
    failures+=("no face in the folder draws U+$code (code page ${letter#*:})")
  fi
done
printf '  %s\n' "${found[@]}" | paste -d' ' - -
# Thai words are found with libthai's dictionary, which a minimal system lacks: the folder carries it.
[ -s "$work/vestibule/share/libthai/thbrk.tri" ] || failures+=("the folder carries no Thai word dictionary")
# The machine's HarfBuzz, which the program opens for text that needs shaping, binds to the folder's
# FreeType (loaded already under the same name): every FreeType function it asks for must be there.
harfbuzz=$(ldconfig -p | awk '$1 == "libharfbuzz.so.0" && !found { print $NF; found = 1 }')
if [ -n "$harfbuzz" ]; then
  unresolved=$(LD_LIBRARY_PATH="$work/vestibule/lib" ldd -r "$harfbuzz" 2>&1 | grep -o 'undefined symbol: [^ ]*' || true)
  if [ -n "$unresolved" ]; then
    echo "$unresolved" | sed 's/^/  /'
    failures+=("the machine's HarfBuzz cannot use the folder's FreeType")
  else
    echo "  the machine's HarfBuzz ($harfbuzz) finds every function it needs in the folder's FreeType"
  fi
fi

echo "== This machine"
rc=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY VESTIBULE_REGISTRY="$work/registry.sqlite" \
  "$work/vestibule/vestibule" --check "$demo" >"$work/check.txt" 2>&1) || rc=$?
echo "  --check on the demo: $(tail -n 1 "$work/check.txt") (status $rc)"
[ "$rc" = 0 ] && grep -q '^0 errors, 0 warnings' "$work/check.txt" || failures+=("--check on the demo")
"$repo/tests/e2e/with-xvfb.sh" 800x600 "$here/check-here.sh" "$work/vestibule" "$demo" ||
  failures+=("the folder on this machine")

for suite in trixie bookworm bullseye; do
  echo "== A minimal Debian $suite root"
  root=$bundle/roots/$suite
  if ! "$here/root.sh" try "$suite" "$root"; then
    failures+=("the Debian $suite root could not be made")
    continue
  fi
  "$here/check-root.sh" "$root" "$tarball" "$demo" || failures+=("the Debian $suite root")
done

if [ ${#failures[@]} -gt 0 ]; then
  printf 'FAIL: %s\n' "${failures[@]}"
  exit 1
fi
echo "PASS: the portable folder"
