#include "toolkit/system/profile.h"

#include "toolkit/base/ascii_case.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/system/path.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<std::string> ReadWholeFile(LPCSTR fileName)
{
    if (!fileName || !*fileName)
        return std::nullopt;
    const std::string path = toolkit::system::ToPosixPath(fileName);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string content;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return content;
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

struct Section {
    std::string_view name;
    std::vector<Entry> entries;
};

// The sections of the file in order; lines before the first header belong to no section.
std::vector<Section> Parse(std::string_view text)
{
    std::vector<Section> sections;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty())
            continue;
        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            const std::size_t close = name.find(']');
            if (close != std::string_view::npos)
                name = name.substr(0, close);
            sections.push_back(Section{Trim(name), {}});
            continue;
        }
        if (sections.empty())
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            sections.back().entries.push_back(Entry{line, {}});
            continue;
        }
        std::string_view value = Trim(line.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        sections.back().entries.push_back(Entry{Trim(line.substr(0, equals)), value});
    }
    return sections;
}

// Copies text cut to size - 1 characters and a zero byte.
DWORD CopyCut(std::string_view text, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    if (n) // an empty value (a key line without "=") may have no data pointer at all
        std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Copies names, each ending in a zero byte, and a final zero; cut so both zeros always fit.
DWORD CopyList(const std::vector<std::string_view>& names, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t used = 0;
    for (std::string_view name : names) {
        if (used + name.size() + 1 > size - 1) {
            // The two closing zeros take the last two bytes. A previous name may already reach
            // the second-to-last byte (its zero lies there): then nothing of this one fits.
            const std::size_t end = size - 2;
            if (used < end)
                std::memcpy(buffer + used, name.data(), end - used);
            buffer[end] = '\0';
            buffer[end + 1] = '\0';
            return static_cast<DWORD>(end);
        }
        std::memcpy(buffer + used, name.data(), name.size());
        used += name.size();
        buffer[used++] = '\0';
    }
    buffer[used] = '\0';
    return static_cast<DWORD>(used);
}

} // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName)
{
    const std::optional<std::string> content = ReadWholeFile(fileName);
    const std::vector<Section> sections = content ? Parse(*content) : std::vector<Section>{};

    if (!section) {
        std::vector<std::string_view> names;
        for (const Section& s : sections)
            names.push_back(s.name);
        return CopyList(names, buffer, size);
    }
    const Section* found = nullptr;
    for (const Section& s : sections) {
        if (toolkit::EqualIgnoringAsciiCase(s.name, section)) {
            found = &s;
            break;
        }
    }
    if (!key) {
        std::vector<std::string_view> names;
        if (found)
            for (const Entry& e : found->entries)
                names.push_back(e.key);
        return CopyList(names, buffer, size);
    }
    if (found) {
        for (const Entry& e : found->entries)
            if (toolkit::EqualIgnoringAsciiCase(e.key, key))
                return CopyCut(e.value, buffer, size);
    }
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && IsBlank(fallback.back()))
        fallback.remove_suffix(1);
    return CopyCut(fallback, buffer, size);
}
