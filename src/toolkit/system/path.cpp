// Paths in the platform's form turned into POSIX paths, each component matched without regard to
// case against what the file system holds (asked through path_queries, so a PathLookupCache serves it).
#include "toolkit/system/path.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "toolkit/system/path_queries.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

namespace toolkit::system {

std::string ToPosixPath(std::string_view path)
{
    bool absolute = false;
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
        path.remove_prefix(2);
        absolute = true;
    }
    if (!path.empty() && IsSeparator(path.front()))
        absolute = true;
    const bool trailingSeparator = !path.empty() && IsSeparator(path.back());

    std::vector<std::string_view> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }

    std::string result = absolute ? "/" : "";
    bool lookUp = true; // false once a component was not found: nothing below it exists
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string_view component = components[i];
        std::string name(component);
        if (lookUp && component != "." && component != "..") {
            if (auto found = path_queries::ComponentName(result, component, i + 1 == components.size()))
                name = *found;
            else
                lookUp = false;
        }
        result += name;
        if (i + 1 < components.size() || (trailingSeparator && result != "/"))
            result += '/';
    }
    return result;
}

} // namespace toolkit::system

DWORD GetCurrentDirectory(DWORD size, char* buffer)
{
    std::vector<char> cwd(256);
    while (getcwd(cwd.data(), cwd.size()) == nullptr) {
        if (errno != ERANGE || cwd.size() > (1u << 20))
            return 0;
        cwd.resize(cwd.size() * 2);
    }
    const size_t length = std::strlen(cwd.data());
    if (buffer == nullptr || size <= length)
        return static_cast<DWORD>(length + 1);
    std::memcpy(buffer, cwd.data(), length + 1);
    return static_cast<DWORD>(length);
}
