# Sourced by ffmpeg.sh, sdl.sh, freetype.sh and fontconfig.sh: one library of the portable folder built from a Debian source
# package (fetched into $work/source by source.sh, see bundle.sh) with the library's own configure,
# into $work/install, and skipped when the installed copy was made the same way (same version, same
# options, same compiler). Needs $bundle, $work, $jobs and $options; `use_source` sets $source_dir,
# $version and $install, and $cc is the compiler (through ccache when there is one).
cc=gcc
command -v ccache >/dev/null && cc="ccache gcc"
tag=$(basename "$0" .sh)

use_source() { # debian-source-package
  source_dir=$(ls -d "$work/source/$1"-*/ 2>/dev/null | head -n 1 | sed 's:/$::')
  [ -n "$source_dir" ] || {
    echo "$tag: no $1 source in $work/source (bundle.sh fetches it)" >&2
    exit 1
  }
  version=$(cd "$source_dir" && dpkg-parsechangelog -S Version)
  install=$work/install
}

# Ends the script when the installed copy is current; else configures (the command given, run in
# $work/build), builds, installs and keeps the licence files given, the version and the stamp.
build_from_source() { # name "licence files" configure-command...
  local name=$1 licences=$2
  shift 2
  local stamp="$version $(gcc -dumpfullversion) ${options[*]}"
  if [ -f "$install/.stamp" ] && [ "$(cat "$install/.stamp")" = "$stamp" ]; then
    echo "$tag: $name $version is built already ($install)"
    exit 0
  fi
  rm -rf "$work/build" "$install"
  mkdir -p "$work/build"
  cd "$work/build"
  echo "$tag: configuring $name $version"
  "$@" >configure.log 2>&1 || {
    tail -n 30 configure.log >&2
    exit 1
  }
  echo "$tag: building $name $version with $jobs jobs"
  make -j "$jobs" >build.log 2>&1 || {
    tail -n 30 build.log >&2
    exit 1
  }
  ${install_command:-make install} >>build.log 2>&1 || {
    tail -n 30 build.log >&2
    exit 1
  }
  local file
  for file in debian/copyright $licences; do cp "$source_dir/$file" "$install/$(basename "$file")"; done
  echo "$version" >"$install/version"
  echo "$stamp" >"$install/.stamp"
  echo "$tag: $name $version installed in $install"
}
