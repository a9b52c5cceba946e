// The running executable's folder (see executable_folder.h).
#include "toolkit/base/executable_folder.h"

namespace toolkit::base {

std::filesystem::path ExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

} // namespace toolkit::base
