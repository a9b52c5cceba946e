#!/usr/bin/env bash
# Builds the FFmpeg of the portable folder's video module (run in the build root, see build.sh):
# Debian 12's FFmpeg source package (fetched by source.sh, see bundle.sh), configured with
# FFmpeg's own configure for nothing but what the video module uses: the decoders of the AVI codec
# table (src/toolkit/video/avi_codecs.cpp), the two sound parsers it asks for, libswscale and
# libswresample. Static, position-independent libraries without network, formats,
# devices, filters, hardware or external libraries (zlib, which the TSCC decoder inflates with, is
# linked statically as well), so the module needs nothing beyond the C library.
# The result is cached: a second run with the same configuration does nothing.
# Usage: ffmpeg.sh BUNDLE_DIR   (installs into BUNDLE_DIR/ffmpeg/install)
set -euo pipefail
bundle=$(mkdir -p "$1" && cd "$1" && pwd)
work=$bundle/ffmpeg
jobs=${JOBS:-2}

video_decoders=(
  rawvideo msrle msvideo1 cinepak indeo2 indeo3 indeo4 indeo5 ulti tscc mjpeg
  mpeg4 msmpeg4v1 msmpeg4v2 msmpeg4v3 h264 wmv1 wmv2
)
sound_decoders=(
  pcm_u8 pcm_s16le pcm_s24le pcm_s32le pcm_f32le pcm_f64le pcm_alaw pcm_mulaw
  adpcm_ms adpcm_ima_wav gsm_ms mp2 mp2float mp3 mp3float wmav1 wmav2 ac3
)
join() {
  local IFS=,
  echo "$*"
}
options=(
  --disable-everything --disable-autodetect --disable-programs --disable-doc --disable-debug
  --disable-network --disable-avdevice --disable-avformat --disable-avfilter --disable-postproc
  --disable-iconv --disable-shared --enable-static --enable-pic
  --enable-avcodec --enable-swscale --enable-swresample --enable-zlib
  --enable-decoder="$(join "${video_decoders[@]}" "${sound_decoders[@]}")"
  --enable-parser=mpegaudio,ac3
)

source "$(dirname "$0")/build-source.sh"
use_source ffmpeg
build_from_source FFmpeg COPYING.LGPLv2.1 "$source_dir/configure" --prefix="$install" --cc="$cc" "${options[@]}"
