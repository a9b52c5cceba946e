// The folder the running executable is in, for files a program carries beside itself (a portable
// folder's fonts, dictionaries and modules).
#pragma once

#include <filesystem>

namespace toolkit::base {

// Found through /proc/self/exe, so a symlink to the executable or a moved folder still leads there;
// empty when it cannot be read.
std::filesystem::path ExecutableFolder();

} // namespace toolkit::base
