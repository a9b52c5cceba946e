// The look-ups' questions to the file system, and the scope that remembers their answers. A folder's
// listing is kept indexed by the names case-folded (Unicode simple folding of UTF-8 names), so that
// matching a name without regard to case costs one hash look-up however large the folder is.
#include "toolkit/system/path_lookup_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <unordered_map>
#include <unordered_set>
#include <version>

#include "toolkit/system/path_queries.h"
#include "toolkit/text/ansi_code_page.h"
#include "toolkit/text/case_fold.h"
#include "toolkit/text/code_page.h"
#include "toolkit/text/utf8.h"

namespace {

// Names asked for are UTF-8 (the content's text is decoded when read); bytes that are not UTF-8
// stay as they are and must match exactly.
std::string Folded(std::string_view name) { return toolkit::text::FoldCase(name); }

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

// Whether a folder's listing names everything a look-up in it can find: true on the usual Linux
// file systems, whose names are matched byte for byte, unless the folder is marked case-insensitive
// (ext4's and tmpfs's casefold). Not on the others: FAT finds a file by its short 8.3 alias too,
// FAT, exFAT, HFS+ and SMB shares match names without regard to case (beyond ASCII), an automounter
// mounts a name that is asked for, /proc shows threads it does not list.
bool ListingIsComplete(int fd)
{
    constexpr unsigned long kExt = 0xEF53, kXfs = 0x58465342, kBtrfs = 0x9123683E, kTmpfs = 0x01021994;
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0)
        return false;
    const auto type = static_cast<unsigned long>(fs.f_type);
    if (type != kExt && type != kXfs && type != kBtrfs && type != kTmpfs)
        return false;
    int flags = 0;
    // A file system without these flags has no case-insensitive folders either.
    return ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || (flags & FS_CASEFOLD_FL) == 0;
}

// One folder's entries, found by their names folded to lower case. For each folded name: the
// entry that sorts first byte-wise among those spelt that way in any case, and the entry with the
// highest version (then the first byte-wise) among those whose name without version suffix is.
class FolderListing {
public:
    // With knowCompleteness the listing also learns whether a name it lacks is surely missing.
    static std::optional<FolderListing> Read(const std::string& dir, bool knowCompleteness)
    {
        DIR* d = opendir(dir.empty() ? "." : dir.c_str());
        if (d == nullptr)
            return std::nullopt;
        FolderListing listing;
        while (const dirent* entry = readdir(d))
            listing.Add(entry->d_name);
        listing.m_Complete = knowCompleteness && ListingIsComplete(dirfd(d));
        closedir(d);
        return listing;
    }

    // The folder surely holds no entry of this name ("." and ".." are always held).
    bool Lacks(std::string_view name) const
    {
        return m_Complete && name != "." && name != ".." && !name.empty() && !Holds(name);
    }

    std::optional<std::string> Match(std::string_view name) const
    {
        const std::string folded = Folded(name);
        if (const auto same = m_ByName.find(folded); same != m_ByName.end())
            return same->second;
        if (const auto versioned = m_ByVersionless.find(folded); versioned != m_ByVersionless.end())
            return versioned->second.name;
        return std::nullopt;
    }

private:
    struct Versioned {
        unsigned long version;
        std::string name;
    };

    void Add(std::string_view candidate)
    {
        if (candidate == "." || candidate == "..")
            return;
        m_Names.emplace(candidate);
        Index(Folded(candidate), candidate);
        // A name that is not UTF-8 comes from a medium mounted with a legacy character set: it is
        // found by its own bytes, and by what they say in the content's code page.
        if (!toolkit::text::IsValidUtf8(candidate))
            Index(Folded(toolkit::text::Decode(toolkit::text::AnsiCodePage(), candidate)), candidate);
        // A name that a look-up finds by its own spelling is found before any versioned name, so
        // indexing it by its versionless name as well changes no answer.
        if (const auto versioned = SplitVersion(candidate)) {
            const auto [best, first] = m_ByVersionless.try_emplace(
                Folded(versioned->name), Versioned{versioned->version, std::string(candidate)});
            if (!first && (versioned->version > best->second.version ||
                           (versioned->version == best->second.version && candidate < best->second.name)))
                best->second = Versioned{versioned->version, std::string(candidate)};
        }
    }

    bool Holds(std::string_view name) const
    {
#if defined(__cpp_lib_generic_unordered_lookup)
        return m_Names.find(name) != m_Names.end();
#else
        // The C++ library of gcc 10 (Debian 11's, which builds the portable folder) looks up
        // unordered containers by their own key type only.
        return m_Names.find(std::string(name)) != m_Names.end();
#endif
    }

    void Index(const std::string& folded, std::string_view candidate)
    {
        const auto [same, added] = m_ByName.try_emplace(folded, candidate);
        if (!added && candidate < same->second)
            same->second = std::string(candidate);
    }

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> m_Names;
    std::unordered_map<std::string, std::string> m_ByName;
    std::unordered_map<std::string, Versioned> m_ByVersionless;
    bool m_Complete = false;
};

} // namespace

namespace toolkit::system {

struct PathLookupCache::Memory {
    std::unordered_map<std::string, bool> exists;
    std::unordered_map<std::string, std::optional<mode_t>> types;
    std::unordered_map<std::string, bool> executable;
    std::unordered_map<std::string, std::string> heads;
    std::unordered_map<std::string, std::optional<FolderListing>> listings;
};

namespace {

thread_local PathLookupCache::Memory* tOpenCache = nullptr;

// The remembered answer for key, asked of the system the first time.
template <class Value, class Ask>
const Value& Remembered(std::unordered_map<std::string, Value>& answers, const std::string& key, Ask ask)
{
    if (const auto known = answers.find(key); known != answers.end())
        return known->second;
    return answers.emplace(key, ask()).first->second;
}

// lstat succeeds: the entry exists (a dangling symbolic link included).
bool AskEntryExists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::optional<mode_t> AskFileType(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st.st_mode & S_IFMT;
}

// The path's folder was listed, completely, and holds no entry of its name: stat would fail, so
// there is no need to ask (nor to remember the answer).
bool SurelyMissing(const PathLookupCache::Memory& memory, const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const auto listing = memory.listings.find(dir);
    return listing != memory.listings.end() && listing->second &&
           listing->second->Lacks(std::string_view(path).substr(dir.size()));
}

bool AskExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

std::string AskFileHead(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char head[path_queries::kFileHeadSize] = {};
    const ssize_t got = read(fd, head, sizeof head);
    close(fd);
    return got > 0 ? std::string(head, static_cast<std::size_t>(got)) : std::string();
}

} // namespace

PathLookupCache::PathLookupCache()
    : m_Memory(tOpenCache ? nullptr : std::make_unique<Memory>())
    , m_Outer(tOpenCache)
{
    // Inside another scope this one adds to what that one knows.
    if (m_Memory)
        tOpenCache = m_Memory.get();
}

PathLookupCache::~PathLookupCache() { tOpenCache = m_Outer; }

namespace path_queries {

std::optional<mode_t> FileType(const std::string& path)
{
    if (tOpenCache == nullptr)
        return AskFileType(path);
    if (SurelyMissing(*tOpenCache, path))
        return std::nullopt;
    return Remembered(tOpenCache->types, path, [&] { return AskFileType(path); });
}

bool Executable(const std::string& path)
{
    if (tOpenCache == nullptr)
        return AskExecutable(path);
    return Remembered(tOpenCache->executable, path, [&] { return AskExecutable(path); });
}

std::string FileHead(const std::string& path)
{
    if (tOpenCache == nullptr)
        return AskFileHead(path);
    return Remembered(tOpenCache->heads, path, [&] { return AskFileHead(path); });
}

std::optional<std::string> ComponentName(const std::string& dir, std::string_view component, bool lastComponent)
{
    const auto path = [&] { return dir + std::string(component); };
    if (tOpenCache == nullptr) {
        if (AskEntryExists(path()))
            return std::string(component);
        const std::optional<FolderListing> listing = FolderListing::Read(dir, false);
        return listing ? listing->Match(component) : std::nullopt;
    }
    const std::optional<FolderListing>& listing =
        Remembered(tOpenCache->listings, dir, [&] { return FolderListing::Read(dir, true); });
    const std::optional<std::string> match = listing ? listing->Match(component) : std::nullopt;
    // Whatever lstat says, the last component then stands as written: as itself when it exists, and
    // as written when nothing matches. The same when the entry matched is spelt as the component.
    if (lastComponent && listing && (!match || *match == component))
        return match;
    if (listing && listing->Lacks(component))
        return match;
    const std::string entry = path();
    if (Remembered(tOpenCache->exists, entry, [&] { return AskEntryExists(entry); }))
        return std::string(component);
    return match;
}

} // namespace path_queries

} // namespace toolkit::system
