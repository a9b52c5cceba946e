# Sourced by the screenshot tests: a work folder with a copy of the demo content, the registry in it,
# the menu's process killed and the folder removed at the end, and `fail`, which shows what the
# program said and keeps the screenshots (of $shots) in $VESTIBULE_SCREENSHOTS when that is set.
# Needs $make_demo and $cache; leaves the shell in the work folder.
work=$(mktemp -d)
shots="$work"
menu=""
cleanup() {
  [ -n "$menu" ] && kill "$menu" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/out.log" ] && { echo "--- the program said:"; grep -v "^ALSA lib" "$work/out.log" | tail -n 20; }
  if [ -n "${VESTIBULE_SCREENSHOTS:-}" ]; then
    mkdir -p "$VESTIBULE_SCREENSHOTS" && cp "$shots"/*.png "$VESTIBULE_SCREENSHOTS/" 2>/dev/null || true
  fi
  exit 1
}
"$make_demo" "$cache" >/dev/null || fail "the demo could not be made"
cp -r "$cache/WH_Data" "$work/WH_Data"
cd "$work"
export VESTIBULE_REGISTRY="$work/registry.sqlite"
