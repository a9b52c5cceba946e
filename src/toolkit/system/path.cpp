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

// A name as an ISO 9660 disc mounted without name mapping shows it, "LIST.TXT;1" (or "README.;1"
// for a name without extension), split into the name the disc's own file system would present
// ("LIST.TXT", "README") and its version; none for a name without such a suffix.
struct VersionedName {
    std::string_view name;
    unsigned long version = 0;
};
std::optional<VersionedName> SplitVersion(std::string_view entry)
{
    const std::size_t semicolon = entry.rfind(';');
    if (semicolon == std::string_view::npos || semicolon == 0 || semicolon + 1 == entry.size() ||
        entry.size() - semicolon > 6)
        return std::nullopt;
    unsigned long version = 0;
    for (char c : entry.substr(semicolon + 1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        version = version * 10 + static_cast<unsigned long>(c - '0');
    }
    std::string_view name = entry.substr(0, semicolon);
    if (name.size() > 1 && name.back() == '.')
        name.remove_suffix(1);
    return VersionedName{name, version};
}

// The entry of directory dir whose name equals name without regard to case; failing that, one
// whose name without its version suffix does (the highest version, as the disc presents it). None
// when there is no such entry or the directory can't be read.
std::optional<std::string> FindEntryIgnoringCase(const std::string& dir, std::string_view name)
{
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr)
        return std::nullopt;
    std::optional<std::string> best;
    std::optional<std::string> bestVersioned;
    unsigned long bestVersion = 0;
    while (const dirent* entry = readdir(d)) {
        const std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == "..")
            continue;
        if (EqualIgnoringAsciiCase(candidate, name)) {
            if (!best || candidate < *best)
                best = std::string(candidate);
        } else if (const auto versioned = SplitVersion(candidate);
                   versioned && EqualIgnoringAsciiCase(versioned->name, name)) {
            if (!bestVersioned || versioned->version > bestVersion ||
                (versioned->version == bestVersion && candidate < *bestVersioned)) {
                bestVersioned = std::string(candidate);
                bestVersion = versioned->version;
            }
        }
    }
    closedir(d);
    return best ? best : bestVersioned;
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
