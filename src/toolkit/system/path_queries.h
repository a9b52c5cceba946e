// The questions the path look-ups ask the file system, each answered from the thread's
// PathLookupCache when one is open (asked once per path, then remembered) and straight from the
// system otherwise. Only path.cpp and program_lookup.cpp use these.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace toolkit::system::path_queries {

// What stat (symbolic links followed) says of the path's type; none when stat fails.
std::optional<mode_t> FileType(const std::string& path);

// access(path, X_OK) succeeds.
bool Executable(const std::string& path);

// The first bytes of the file, at most kFileHeadSize; empty when it can't be opened or read.
inline constexpr std::size_t kFileHeadSize = 4;
std::string FileHead(const std::string& path);

// The name under which folder dir ("" for the current directory, else ending in '/') holds
// component: the component itself when lstat finds it; failing that, the entry whose name equals it
// without regard to (ASCII) case, the first byte-wise among several; failing that, the one whose name
// without an ISO 9660 version suffix ("LIST.TXT;1", "README.;1") does, the highest version first.
// None when nothing is found (or the folder can't be read), and then the component stands as written.
// lastComponent says that nothing is looked up below it, so only the name returned matters, not
// whether the component exists: an open cache then needs no lstat where no entry matches at all.
std::optional<std::string> ComponentName(const std::string& dir, std::string_view component, bool lastComponent);

} // namespace toolkit::system::path_queries
