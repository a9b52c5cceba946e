#include "toolkit/system/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "toolkit/base/ascii_case.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

using toolkit::EqualIgnoringAsciiCase;

bool EntryExists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of directory dir whose name equals name without regard to case; none when there is
// no such entry or the directory can't be read.
std::optional<std::string> FindEntryIgnoringCase(const std::string& dir, std::string_view name)
{
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr)
        return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = readdir(d)) {
        const std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == "..")
            continue;
        if (EqualIgnoringAsciiCase(candidate, name) && (!best || candidate < *best))
            best = std::string(candidate);
    }
    closedir(d);
    return best;
}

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
            if (!EntryExists(result + name)) {
                if (auto match = FindEntryIgnoringCase(result, component))
                    name = *match;
                else
                    lookUp = false;
            }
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
