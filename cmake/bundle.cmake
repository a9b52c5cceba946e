# The portable folder's build (`make bundle`, scripts/bundle/): the same sources, linked to travel.
# - FFmpeg is the bundle's own static, minimal build (scripts/bundle/ffmpeg.sh), linked into the
#   video module, with zlib for the TSCC decoder; it stands in for the machine's FFmpeg under the
#   name the rest of the build links (PkgConfig::FFMPEG).
# - The program and the module carry the C++ runtime inside them (static libstdc++ and libgcc), so
#   neither a missing nor an older nor a newer runtime on the target machine matters, and the
#   program's own copy is not exported to the libraries the machine loads into it (GL drivers).
# - The program finds its libraries in lib/ beside itself through an $ORIGIN-relative DT_RPATH:
#   unlike DT_RUNPATH it is searched before LD_LIBRARY_PATH, and for the libraries' own
#   dependencies too.
set(VESTIBULE_BUNDLE_FFMPEG "" CACHE PATH "The install folder of scripts/bundle/ffmpeg.sh")
if(NOT EXISTS "${VESTIBULE_BUNDLE_FFMPEG}/lib/libavcodec.a")
  message(FATAL_ERROR "VESTIBULE_BUNDLE_FFMPEG (${VESTIBULE_BUNDLE_FFMPEG}) holds no FFmpeg built by scripts/bundle/ffmpeg.sh")
endif()
find_library(VESTIBULE_STATIC_ZLIB NAMES libz.a REQUIRED)
add_library(PkgConfig::FFMPEG INTERFACE IMPORTED)
target_include_directories(PkgConfig::FFMPEG INTERFACE ${VESTIBULE_BUNDLE_FFMPEG}/include)
target_link_libraries(PkgConfig::FFMPEG INTERFACE
  ${VESTIBULE_BUNDLE_FFMPEG}/lib/libavcodec.a ${VESTIBULE_BUNDLE_FFMPEG}/lib/libswscale.a
  ${VESTIBULE_BUNDLE_FFMPEG}/lib/libswresample.a ${VESTIBULE_BUNDLE_FFMPEG}/lib/libavutil.a
  ${VESTIBULE_STATIC_ZLIB} m)

# Called once the program and the module exist.
function(vestibule_bundle_links)
  target_link_options(vestibule PRIVATE -static-libstdc++ -static-libgcc LINKER:--disable-new-dtags)
  set_target_properties(vestibule PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN/lib")
  # The module uses the SDL the program has loaded; lib/ above it is where that is.
  target_link_options(vestibule_video PRIVATE -static-libstdc++ -static-libgcc LINKER:-z,defs LINKER:--disable-new-dtags)
  set_target_properties(vestibule_video PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN/..")
endfunction()
