#!/usr/bin/env bash
# Builds the SDL2 of the portable folder from Debian 12's libsdl2 source package (fetched by
# scripts/bundle-source.sh) with SDL's own configure, the way SDL is built to travel: the X11 and
# Wayland client libraries, ALSA and PulseAudio are opened at run time with dlopen, so the library
# needs nothing beyond the C library and uses whatever the machine's display and sound server
# need. (Debian's own build links all of those, and more, directly: every one of them would be a
# requirement on the target machine.) Subsystems the menu does not use (joysticks, haptics,
# sensors, input methods, D-Bus, udev, KMS/DRM, Vulkan) are left out; the offscreen video and disk
# audio drivers, used only when asked for by name, stay for the tests (bundle-check.sh runs the
# media tests against this SDL and the bundle's video module).
# The result is cached: a second run with the same configuration does nothing.
# Usage: scripts/bundle-sdl.sh BUNDLE_DIR   (installs into BUNDLE_DIR/sdl/install)
set -euo pipefail
bundle=$(mkdir -p "$1" && cd "$1" && pwd)
work=$bundle/sdl
jobs=${JOBS:-2}

options=(
  --disable-static --enable-shared --disable-rpath --disable-sdl2-config
  --disable-joystick --disable-haptic --disable-hidapi --disable-sensor --disable-power
  --disable-dbus --disable-ime --disable-ibus --disable-fcitx --disable-libudev
  --disable-video-kmsdrm --disable-video-vulkan --disable-video-opengles1 --disable-video-rpi
  --disable-video-vivante --disable-video-directfb
  --enable-video-x11 --enable-x11-shared --enable-video-wayland --enable-wayland-shared
  --enable-libdecor-shared
  --enable-alsa --enable-alsa-shared --enable-pulseaudio --enable-pulseaudio-shared
  --disable-pipewire --disable-jack --disable-esd --disable-arts --disable-nas --disable-sndio
  --disable-oss --disable-libsamplerate
)

source_dir=$("$(dirname "$0")"/bundle-source.sh "$bundle/apt" "$work/source" libsdl2)
version=$(cd "$source_dir" && dpkg-parsechangelog -S Version)
stamp="$version ${options[*]}"
install=$work/install
if [ -f "$install/.stamp" ] && [ "$(cat "$install/.stamp")" = "$stamp" ]; then
  echo "bundle-sdl: SDL2 $version is built already ($install)"
  exit 0
fi
cc=gcc
command -v ccache >/dev/null && cc="ccache gcc"
rm -rf "$work/build" "$install"
mkdir -p "$work/build"
cd "$work/build"
echo "bundle-sdl: configuring SDL2 $version"
CC="$cc" "$source_dir/configure" --prefix="$install" "${options[@]}" >configure.log 2>&1 ||
  {
    tail -n 30 configure.log >&2
    exit 1
  }
echo "bundle-sdl: building SDL2 $version with $jobs jobs"
make -j "$jobs" >build.log 2>&1 || {
  tail -n 30 build.log >&2
  exit 1
}
make install >>build.log 2>&1
cp "$source_dir/debian/copyright" "$install/copyright"
cp "$source_dir/LICENSE.txt" "$install/LICENSE.txt"
echo "$version" >"$install/version"
echo "$stamp" >"$install/.stamp"
echo "bundle-sdl: SDL2 $version installed in $install"
