# Sourced by what needs an X display of its own (with-xvfb.sh, and the portable folder's check in a
# Debian root): starts Xvfb on a free display and waits for it to take one.
#   start_xvfb FOLDER [PREFIX...] -- XVFB_OPTIONS...
# FOLDER receives the display number's file and xvfb.log; PREFIX runs Xvfb through another command
# (such as `chroot ROOT`). Exports DISPLAY and sets $xvfb to Xvfb's pid (for the caller to end);
# within 10 s, or status 1 with Xvfb's log shown.
start_xvfb() {
  local folder=$1
  shift
  local prefix=()
  while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
    prefix+=("$1")
    shift
  done
  [ "$#" -gt 0 ] && shift
  rm -f "$folder/displayfd"
  # Xvfb writes the number of the display it took to this descriptor once it accepts clients.
  exec 3<>"$folder/displayfd"
  "${prefix[@]}" Xvfb -displayfd 3 "$@" -nolisten tcp -noreset >"$folder/xvfb.log" 2>&1 &
  xvfb=$!
  local display="" limit=$(($(date +%s%N) + 10 * 1000000000))
  until display=$(head -n1 "$folder/displayfd" 2>/dev/null) && [ -n "$display" ]; do
    if [ "$(date +%s%N)" -ge "$limit" ] || ! kill -0 "$xvfb" 2>/dev/null; then
      echo "Xvfb did not start:"
      cat "$folder/xvfb.log"
      return 1
    fi
    sleep 0.05
  done
  export DISPLAY=":$display"
}
