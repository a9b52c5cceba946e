// Profile strings read in one pass over the file, a line at a time, stopping as soon as the answer
// is known: reading a key of a section at the top of a large file costs its first lines only.
#include "toolkit/system/profile.h"

#include "toolkit/base/ascii_case.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/system/path.h"
#include "toolkit/system/regular_file.h"
#include "toolkit/text/ansi_code_page.h"
#include "toolkit/text/code_page.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// One line of the file as the rules see it.
struct Line {
    enum Kind { Blank, Header, Entry } kind = Blank;
    std::string_view name;  // the section's name (Header) or the key (Entry)
    std::string_view value; // Entry only; empty for a line without "="
};

Line Classify(std::string_view raw)
{
    const std::string_view line = Trim(raw);
    if (line.empty())
        return {};
    if (line.front() == '[') {
        std::string_view name = line.substr(1);
        const std::size_t close = name.find(']');
        if (close != std::string_view::npos)
            name = name.substr(0, close);
        return {Line::Header, Trim(name), {}};
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return {Line::Entry, line, {}};
    std::string_view value = Trim(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return {Line::Entry, Trim(line.substr(0, equals)), value};
}

// Reads the file line by line (LF ends a line), holding one line at a time, and hands each to
// `visit`, classified. Stops when visit returns false, and at the read limit or the size the file
// had when it was opened, whichever comes first: the line cut there is still handed over. False
// when the file can't be opened.
template <typename Visit>
bool ScanProfile(LPCSTR fileName, Visit visit)
{
    if (!fileName || !*fileName)
        return false;
    const std::string path = toolkit::system::ToPosixPath(fileName);
    std::uint64_t size = 0;
    std::FILE* file = toolkit::system::OpenRegularStream(path, &size);
    if (!file)
        return false;
    std::uint64_t left = std::min<std::uint64_t>(size, kProfileReadLimit);
    std::string line;
    char chunk[4096];
    bool more = true;
    bool first = true;
    while (more && left > 0) {
        const std::size_t got =
            std::fread(chunk, 1, static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof chunk)), file);
        if (got == 0)
            break;
        left -= got;
        std::string_view data(chunk, got);
        // A UTF-8 byte-order mark is no part of the first line: a section header there still counts.
        if (first && data.substr(0, 3) == kByteOrderMark)
            data.remove_prefix(3);
        first = false;
        while (more && !data.empty()) {
            const std::size_t end = data.find('\n');
            // Of a longer line only its first kProfileLineLimit bytes are held; the rest is skipped.
            const auto keep = [&](std::string_view part) {
                line.append(part.substr(0, kProfileLineLimit - std::min(line.size(), kProfileLineLimit)));
            };
            if (end == std::string_view::npos) {
                keep(data);
                break;
            }
            keep(data.substr(0, end));
            data.remove_prefix(end + 1);
            more = visit(Classify(line));
            line.clear();
        }
    }
    if (more && !line.empty())
        visit(Classify(line));
    std::fclose(file);
    return true;
}

// Walks the first section named `section` (names compared without case): `entry` gets each of its
// entries and returns false once it has what it wants. Stops at the end of that section.
template <typename OnEntry>
void ScanSection(LPCSTR fileName, LPCSTR section, OnEntry entry)
{
    bool inside = false;
    ScanProfile(fileName, [&](const Line& line) {
        if (line.kind == Line::Header) {
            if (inside)
                return false; // the first section of that name has ended
            inside = toolkit::EqualIgnoringAsciiCase(line.name, section);
            return true;
        }
        if (line.kind == Line::Entry && inside)
            return entry(line);
        return true;
    });
}

std::string_view WithoutTrailingBlanks(LPCSTR text)
{
    std::string_view s = text ? text : "";
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Copies UTF-8 text cut to at most size - 1 bytes of whole characters, and a zero byte.
DWORD CopyCut(std::string_view text, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    const std::size_t n = toolkit::text::WholeCharacterPrefix(toolkit::text::kUtf8CodePage, text, size - 1);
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
    // The names are gathered only until they fill the buffer: what follows would be cut anyway,
    // and a file of millions of lines must not make the list that long.
    std::vector<std::string> names;
    std::size_t gathered = 0;
    const unsigned page = toolkit::text::AnsiCodePage();
    const auto gather = [&](std::string_view name) {
        names.push_back(toolkit::text::Decode(page, name));
        gathered += name.size() + 1;
        return gathered <= size;
    };
    if (!section) {
        ScanProfile(fileName, [&](const Line& line) { return line.kind != Line::Header || gather(line.name); });
        return CopyList(std::vector<std::string_view>(names.begin(), names.end()), buffer, size);
    }
    if (!key) {
        ScanSection(fileName, section, [&](const Line& line) { return gather(line.name); });
        return CopyList(std::vector<std::string_view>(names.begin(), names.end()), buffer, size);
    }
    std::optional<DWORD> copied;
    ScanSection(fileName, section, [&](const Line& line) {
        if (!toolkit::EqualIgnoringAsciiCase(line.name, key))
            return true;
        copied = CopyCut(toolkit::text::Decode(page, line.value), buffer, size);
        return false;
    });
    return copied ? *copied : CopyCut(WithoutTrailingBlanks(defaultValue), buffer, size);
}

void GetPrivateProfileValues(LPCSTR section, std::vector<ProfileValue>& values, DWORD size, LPCSTR fileName)
{
    std::vector<bool> found(values.size(), false);
    std::size_t missing = values.size();
    std::vector<char> buffer(size ? size : 1);
    const unsigned page = toolkit::text::AnsiCodePage();
    if (section && missing > 0) {
        ScanSection(fileName, section, [&](const Line& line) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (found[i] || !values[i].key || !toolkit::EqualIgnoringAsciiCase(line.name, values[i].key))
                    continue;
                // The buffer holds size - 1 bytes of the file's text, whole characters only.
                std::string_view raw = line.value.substr(0, size ? size - 1 : 0);
                raw = raw.substr(0, raw.size() < line.value.size() ? toolkit::text::WholeCharactersBeforeCut(page, raw)
                                                                   : raw.size());
                values[i].problems = {};
                values[i].value = toolkit::text::Decode(page, raw, &values[i].problems);
                found[i] = true;
                --missing;
            }
            return missing > 0;
        });
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (found[i])
            continue;
        const DWORD n = CopyCut(WithoutTrailingBlanks(values[i].defaultValue), buffer.data(), size);
        values[i].value.assign(buffer.data(), n);
    }
}
