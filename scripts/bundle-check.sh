#!/usr/bin/env bash
# `make bundle-check`: the portable folder made by `make bundle`, tried where it has to work.
# 1. The videos of the AVI codec test play through the bundle's FFmpeg as through the machine's:
#    the media tests (that one, the video module's loading and playing, the video control), built
#    in the bundle's build folder, run against the bundle's FFmpeg, SDL and video module.
# 2. Its size, and the oldest C library it runs on, which the README must name.
# 3. On this machine: --check on the demo with 0 errors; the unpacked folder loads its libraries,
#    module and fonts from inside itself whatever LD_LIBRARY_PATH holds, moved or reached through a
#    symlink (bundle-check-here.sh).
# 4. In minimal Debian 13 and Debian 12 roots: the demo played and judged by screenshots, and
#    --check with 0 errors (bundle-check-root.sh). Needs root.
# Usage: scripts/bundle-check.sh BUNDLE_DIR OUT_DIR DEMO
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bundle=$(readlink -f "$1")
out=$(readlink -f "$2")
demo=$(readlink -f "$3")
jobs=${JOBS:-2}
tarball=$(ls -t "$out"/vestibule-*-linux-x86_64.tar.gz | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=()

echo "== The media tests (the AVI codec test's videos among them) through the bundle's FFmpeg and module"
cmake --build "$bundle" -j "$jobs" --target test_toolkit_media >/dev/null
if (cd "$bundle/tests" && ./test_toolkit_media --gtest_brief=1 >"$work/media.log" 2>&1); then
  grep -E '^\[ *(PASSED|=+) *\]' "$work/media.log" | sed 's/^/  /'
else
  grep -E '^\[ *(FAILED|=+) *\]|Failure' "$work/media.log" | sed 's/^/  /'
  failures+=("the media tests through the bundle's FFmpeg and module")
fi

echo "== Size and C library"
tar -xzf "$tarball" -C "$work"
packed=$(stat -c %s "$tarball")
unpacked=$(du -sb "$work/vestibule" | cut -f1)
glibc=$("$repo/scripts/bundle-glibc.sh" "$work/vestibule")
echo "  $(basename "$tarball"): $((packed / 1024)) KiB packed (goal 15 MiB), $((unpacked / 1024)) KiB unpacked (goal 40 MiB)"
echo "  needs glibc $glibc or newer"
[ "$packed" -le $((15 * 1024 * 1024)) ] || failures+=("the archive is larger than 15 MiB")
[ "$unpacked" -le $((40 * 1024 * 1024)) ] || failures+=("the unpacked folder is larger than 40 MiB")
grep -q "glibc $glibc or newer" "$repo/README.md" || failures+=("README.md does not say it needs glibc $glibc or newer")

echo "== This machine"
rc=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY VESTIBULE_REGISTRY="$work/registry.sqlite" \
  "$work/vestibule/vestibule" --check "$demo" >"$work/check.txt" 2>&1) || rc=$?
echo "  --check on the demo: $(tail -n 1 "$work/check.txt") (status $rc)"
[ "$rc" = 0 ] && grep -q '^0 errors, 0 warnings' "$work/check.txt" || failures+=("--check on the demo")
"$repo/tests/e2e/with-xvfb.sh" 800x600 "$repo/scripts/bundle-check-here.sh" "$work/vestibule" "$demo" ||
  failures+=("the folder on this machine")

for suite in trixie bookworm; do
  echo "== A minimal Debian $suite root"
  if [ "$(id -u)" -ne 0 ]; then
    failures+=("the Debian $suite root: making and entering it needs root")
    continue
  fi
  root=$bundle/roots/$suite
  if ! "$repo/scripts/bundle-root.sh" "$suite" "$root"; then
    failures+=("the Debian $suite root could not be made")
    continue
  fi
  "$repo/scripts/bundle-check-root.sh" "$root" "$tarball" "$demo" || failures+=("the Debian $suite root")
done

if [ ${#failures[@]} -gt 0 ]; then
  printf 'FAIL: %s\n' "${failures[@]}"
  exit 1
fi
echo "PASS: the portable folder"
