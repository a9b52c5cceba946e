// Writing a file as a whole new one: made under a temporary name in the same folder and renamed
// over the name only once it is whole. Whatever stood under the name before (a link, another file)
// is replaced, never written through or half overwritten; a failed write leaves it as it was.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace toolkit::base {

// Fills the new file through `write`, which says whether it wrote everything (and may set `error`).
// The file gets the mode a newly created file would get (0666 less the umask). False, with the
// reason in `error`, when the file could not be made, written or renamed; no temporary file stays.
bool WriteReplacedFile(const std::string& path, const std::function<bool(std::FILE* file, std::string& error)>& write,
                       std::string& error);

} // namespace toolkit::base
