// How WinExec reads a command line: the program part found as a file (backslash paths, any case,
// ".exe" added, $PATH for a bare name), its kind, and the command that would start it.
#include "toolkit/system/program_lookup.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <optional>

#include "toolkit/system/command_line.h"
#include "toolkit/system/path.h"
#include "toolkit/system/path_queries.h"
#include "toolkit/system/process.h"

namespace {

using toolkit::system::ProgramSplit;
using toolkit::system::ToPosixPath;

bool HasSeparator(std::string_view text) { return text.find_first_of("\\/") != std::string_view::npos; }

std::string_view LastComponent(std::string_view path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool HasExtension(std::string_view path) { return LastComponent(path).find('.') != std::string_view::npos; }

bool IsRegularFile(const std::string& path)
{
    const std::optional<mode_t> type = toolkit::system::path_queries::FileType(path);
    return type && S_ISREG(*type);
}

// Whether the file system holding path lets nothing on it run.
bool OnNoExecMount(const std::string& path)
{
    struct statvfs fs = {};
    return ::statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_NOEXEC) != 0;
}

bool IsDirectory(const std::string& path)
{
    const std::optional<mode_t> type = toolkit::system::path_queries::FileType(path);
    return type && S_ISDIR(*type);
}

bool IsExecutableFile(const std::string& path)
{
    return IsRegularFile(path) && toolkit::system::path_queries::Executable(path);
}

// A relative path gets "./" so that it is never looked up along $PATH and reads plainly as argv[0].
std::string Anchored(std::string path)
{
    if (!path.empty() && path.front() != '/')
        path.insert(0, "./");
    return path;
}

// The file a candidate program name names, looked up from the current directory (or the root);
// converted gets the name as a POSIX path.
std::optional<std::string> ResolveDirect(const std::string& name, std::string& converted)
{
    converted = ToPosixPath(name);
    if (IsRegularFile(converted))
        return Anchored(converted);
    if (!HasExtension(name)) {
        std::string path = ToPosixPath(name + ".exe");
        if (IsRegularFile(path))
            return Anchored(std::move(path));
    }
    return std::nullopt;
}

// An executable file of that name in a folder along $PATH. With withExe, a name without extension
// may also name a Windows program: name + ".exe".
std::optional<std::string> FindOnSearchPath(const std::string& name, bool withExe)
{
    const char* searchPath = std::getenv("PATH");
    if (searchPath == nullptr || name.empty())
        return std::nullopt;
    std::string_view rest(searchPath);
    for (;;) {
        const size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        if (dir.empty())
            dir = ".";
        const std::string path = dir + "/" + name;
        if (IsExecutableFile(path))
            return Anchored(path);
        if (withExe && !HasExtension(name) && IsRegularFile(path + ".exe"))
            return Anchored(path + ".exe");
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

struct FoundProgram {
    std::string path;
    std::string arguments;
    bool onSearchPath = false;
};

// The first reading of the command line that names an existing file. lastConverted gets the last
// reading tried as a POSIX path, which tells why nothing was found.
std::optional<FoundProgram> FindProgram(const std::vector<ProgramSplit>& candidates, std::string& lastConverted)
{
    for (const ProgramSplit& candidate : candidates) {
        if (auto path = ResolveDirect(candidate.program, lastConverted))
            return FoundProgram{*path, candidate.arguments};
    }
    // Only a command line naming no folder at all may mean a program along $PATH; otherwise the
    // first word of "Time Machine\setup.exe" could start some unrelated "time".
    for (const ProgramSplit& candidate : candidates) {
        if (HasSeparator(candidate.program))
            return std::nullopt;
    }
    for (const ProgramSplit& candidate : candidates) {
        if (auto path = FindOnSearchPath(candidate.program, true))
            return FoundProgram{*path, candidate.arguments, true};
    }
    return std::nullopt;
}

// Why the whole command line (the last reading, path as a POSIX path) names no program.
UINT NotFoundCode(const std::vector<ProgramSplit>& candidates, const std::string& path)
{
    if (candidates.empty())
        return WINEXEC_FILE_NOT_FOUND;
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return WINEXEC_FILE_NOT_FOUND;
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    return IsDirectory(folder) ? WINEXEC_FILE_NOT_FOUND : WINEXEC_PATH_NOT_FOUND;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string_view Extension(std::string_view path)
{
    const std::string_view name = LastComponent(path);
    const size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool HasWindowsExtension(std::string_view path)
{
    const std::string_view ext = Extension(path);
    return EqualsIgnoringCase(ext, "exe") || EqualsIgnoringCase(ext, "com") || EqualsIgnoringCase(ext, "bat");
}

// An ELF binary or a "#!" script: something the kernel runs by itself.
enum class FileHead { Other, Elf, Script };
FileHead ReadFileHead(const std::string& path)
{
    const std::string head = toolkit::system::path_queries::FileHead(path);
    if (head.starts_with("#!"))
        return FileHead::Script;
    return head.starts_with("\x7f"
                            "ELF")
               ? FileHead::Elf
               : FileHead::Other;
}

} // namespace

namespace toolkit::system {

ProgramStart FindProgramStart(std::string_view commandLine)
{
    ProgramStart start;
    const std::vector<ProgramSplit> candidates = ProgramCandidates(commandLine);
    std::string lastConverted;
    const std::optional<FoundProgram> found = FindProgram(candidates, lastConverted);
    if (!found) {
        start.failure = NotFoundCode(candidates, lastConverted);
        return start;
    }
    start.path = found->path;
    start.arguments = SplitArguments(found->arguments);
    start.foundOnSearchPath = found->onSearchPath;
    start.executable = IsExecutableFile(found->path);
    start.mountForbidsRunning = !start.executable && OnNoExecMount(found->path);
    const FileHead head = ReadFileHead(found->path);
    start.script = head == FileHead::Script;
    start.native = start.executable && head != FileHead::Other;
    start.windowsProgram = HasWindowsExtension(found->path) && !start.native;
    if (start.windowsProgram) {
        const std::optional<std::string> wine = FindOnSearchPath("wine", false);
        if (!wine) {
            start.failure = WINEXEC_BAD_FORMAT;
            return start;
        }
        start.wine = *wine;
        start.executablePath = *wine;
        start.argv = {"wine"};
        // wine runs .exe and .com files by their POSIX path; a batch file needs its start command.
        if (EqualsIgnoringCase(Extension(found->path), "bat"))
            start.argv.insert(start.argv.end(), {"start", "/unix"});
        start.argv.push_back(found->path);
    } else {
        start.executablePath = found->path;
        start.argv = {found->path};
    }
    start.argv.insert(start.argv.end(), start.arguments.begin(), start.arguments.end());
    return start;
}

} // namespace toolkit::system
