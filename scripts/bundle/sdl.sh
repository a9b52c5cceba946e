#!/usr/bin/env bash
# Builds the SDL2 of the portable folder (run in the build root, see build.sh) from Debian 13's
# libsdl2 source package (fetched by source.sh, see bundle.sh) with SDL's own configure, the way
# SDL is built to travel: the X11 and Wayland client libraries, ALSA and PulseAudio are opened at
# run time with dlopen, so the library needs nothing beyond the C library and uses whatever the
# machine's display and sound server need. (Debian's own build links all of those, and more,
# directly: every one of them would be a requirement on the target machine.) Subsystems the menu
# does not use (joysticks, haptics, sensors, input methods, D-Bus, udev, KMS/DRM, Vulkan) are left
# out; the offscreen video and disk audio drivers, used only when asked for by name, stay for the
# tests (check.sh runs the media tests against this SDL and the bundle's video module). Debian 11
# has no libdecor, so this SDL is built without it (the menu is full screen).
# The result is cached: a second run with the same configuration does nothing.
# Usage: sdl.sh BUNDLE_DIR   (installs into BUNDLE_DIR/sdl/install)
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

source "$(dirname "$0")/build-source.sh"
use_source libsdl2
build_from_source SDL2 LICENSE.txt env CC="$cc" "$source_dir/configure" --prefix="$install" "${options[@]}"
