// Finding the content files as the menu's file layer finds them, and the small texts every part
// of the report uses.
#include <unistd.h>

#include "app/check/tContentCheck.h"
#include "toolkit/system/path.h"
#include "toolkit/system/regular_file.h"

// Finds content files the way the menu's file layer does and supplies short texts that every part
// of the report shares. LookUpContentFile turns the asked name into a POSIX path and classifies
// what is there. Anything that exists but is not a regular file gets an error. A regular file
// whose stored name differs from the asked one gets a note. ShellWord, FileState, FileFacts and
// Counted turn paths, file results and counts into the words the reports print.
tCheckedFile LookUpContentFile(const char* name, const char* use)
{
    tCheckedFile file;
    file.name = name;
    file.use = use;
    // asked is the name with backslashes turned into slashes, so it equals path when ToPosixPath
    // only changed the separators; any other difference sets caseDiffers below.
    std::string asked = name;
    for (char& c : asked)
        if (c == '\\')
            c = '/';
    const std::string path = toolkit::system::ToPosixPath(name);
    const toolkit::system::FileKind kind = toolkit::system::KindOfPath(path);
    // A path counts as existing when KindOfPath could open it, or when it could not but access
    // still sees it, as with a file without read permission; only a path that access cannot see
    // counts as missing.
    const bool exists = kind != toolkit::system::FileKind::CannotOpen || ::access(path.c_str(), F_OK) == 0;
    file.found = kind == toolkit::system::FileKind::Regular;
    // An existing path that is not a regular file is reported once, as an error, and returned at
    // once, so found stays false and no case note is added; foundAs is still set, which lets
    // FileState tell 'not a file' from 'missing'.
    if (exists && !file.found) {
        // The menu opens it without waiting and takes it as a file it cannot read.
        file.foundAs = path;
        file.Problem(tSeverity::Error,
                     path + " is " +
                         (kind == toolkit::system::FileKind::CannotOpen
                              ? std::string("not readable")
                              : std::string(toolkit::system::FileKindName(kind)) + ", not a file"),
                     "the menu cannot read it");
        return file;
    }
    if (file.found) {
        file.foundAs = path;
        if (path != asked) {
            file.caseDiffers = true;
            file.Problem(tSeverity::Note, "the file's name is written " + path + "; the menu asks for " + file.name,
                         "the menu finds it all the same: it matches each part of the name without regard to case");
        }
    }
    return file;
}

std::string ShellWord(const std::string& path)
{
    // A word made only of these characters needs no quoting in a POSIX shell; an empty path is
    // never plain, so it comes out as ''.
    const bool plain = !path.empty() && path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                               "0123456789_-./+,:@%") == std::string::npos;
    if (plain)
        return path;
    // Inside single quotes only the quote itself is special, so each quote closes the quoting, is
    // escaped and reopens it: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : path) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string FileState(const tCheckedFile& f)
{
    std::string state;
    // 'found as' appears only when the case differs; a non-regular path that was set in foundAs
    // gives 'not a file: path', and nothing found gives 'missing'.
    if (f.found)
        state = f.caseDiffers ? "found as " + f.foundAs : "found";
    else if (!f.foundAs.empty())
        state = "not a file: " + f.foundAs;
    else
        state = "missing";
    // Only found files get ', read' or ', not read'.
    if (f.found)
        state += f.read ? ", read" : ", not read";
    return state;
}

std::string FileFacts(const tCheckedFile& f)
{
    std::string facts;
    // Facts with empty text are left out (the list's numeric codePage fact has none); the rest are
    // joined with commas.
    for (const tCheckFact& fact : f.facts)
        if (!fact.text.empty())
            facts += (facts.empty() ? "" : ", ") + fact.text;
    return facts;
}

std::string Counted(long long count, const char* one, const char* many)
{
    // Counted(1, "record", "records") gives '1 record'; 0 and 2 both take the plural, as in '0
    // records' and '2 records'.
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
