# The libraries the portable folder carries: every library the program and its video module need,
# found the way the dynamic loader finds them (through their RPATH first), except those the folder
# takes from the machine (README.md, "A portable folder": the C library, zlib, the X11, Wayland,
# sound and GL client libraries). Writes one resolved path a line to OUT; fails when a needed
# library cannot be found.
# Usage: cmake -DPROGRAM=... -DMODULE=... -DLIBRARY_DIRS="dir;..." -DOUT=file -P carry.cmake
set(machine_libraries
  "^ld-linux-x86-64\\.so" "^lib(c|m|dl|pthread|rt|z)\\.so"
  "^libX[A-Za-z0-9]*\\.so" "^libxcb[-a-z0-9]*\\.so" "^libwayland-[a-z]+\\.so"
  "^libxkbcommon[-a-z0-9]*\\.so" "^libdecor-0\\.so" "^libasound\\.so" "^libpulse[-a-z]*\\.so"
  "^lib(GL|EGL|OpenGL|GLX|GLESv2)\\.so")
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES "${PROGRAM}"
  MODULES "${MODULE}"
  DIRECTORIES ${LIBRARY_DIRS}
  PRE_EXCLUDE_REGEXES ${machine_libraries}
  RESOLVED_DEPENDENCIES_VAR carried
  UNRESOLVED_DEPENDENCIES_VAR missing)
if(missing)
  message(FATAL_ERROR "needed, but neither found nor taken from the machine: ${missing}")
endif()
list(SORT carried)
list(JOIN carried "\n" lines)
file(WRITE "${OUT}" "${lines}\n")
