/*
 * Runs the zenity program as a child process instead of drawing a dialog of its own. The
 * constructor only stores its arguments. DoModal finds zenity on PATH, turns the stored values
 * into its options with ZenityArguments, reads the chosen path from the child's standard output
 * and keeps it in m_PathName, where GetFileName and GetFileExt read it. Every failure on the way,
 * a missing zenity, a non-zero exit or empty output, ends as IDCANCEL with an empty path.
 */
#include "toolkit/system/file_dialog.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "toolkit/system/diag.h"

// Handed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace {

// Empty fields are kept: "a||b" gives "a", "", "b" and an empty text gives one empty field, which
// lets an empty PATH entry and an empty filter description be seen.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

std::string Trim(const std::string& s)
{
    // Only spaces and tabs are trimmed.
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// A pattern of the platform's filters as a glob that ignores case, as the platform's file
// system did: "*.BMP" becomes "*.[bB][mM][pP]"; "*.*" matches every name.
std::string CaseInsensitiveGlob(const std::string& pattern)
{
    if (pattern == "*.*")
        return "*";
    std::string glob;
    for (char c : pattern) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter) {
            glob += c;
            continue;
        }
        // Setting bit 0x20 lowercases an ASCII letter: 'B' (0x42) becomes 'b' (0x62), and upper is
        // derived back from it.
        const char lower = static_cast<char>(c | 0x20);
        const char upper = static_cast<char>(lower - 'a' + 'A');
        glob += '[';
        glob += lower;
        glob += upper;
        glob += ']';
    }
    return glob;
}

std::optional<std::string> FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return std::nullopt;
    for (const std::string& dir : Split(path, ':')) {
        // An empty PATH entry stands for the current directory.
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        struct stat st;
        // Only a regular file the process may execute counts; a folder of that name is passed
        // over.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// Runs the program with the arguments (no shell), standard input and error on /dev/null; its
// standard output and whether it exited with status 0.
bool RunCapturingOutput(const std::string& program, const std::vector<std::string>& arguments, std::string& output)
{
    int pipeEnds[2];
    // O_CLOEXEC on both ends keeps them out of the child; the write end reaches it only as its
    // standard output, through the dup2 action.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must close before reading, or read would never see the end of the
    // pipe while the child runs on.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    char buffer[4096];
    while (true) {
        // Reads until the child closes its standard output, normally when it exits.
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    // Waiting reaps the child; an interrupted wait is retried.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd*)
    : m_Open(openFileDialog != FALSE)
    , m_DefaultExt(defaultExt)
    , m_InitialName(fileName)
    , m_Flags(flags)
    , m_Filter(filter)
{}

std::vector<std::string> CFileDialog::ZenityArguments() const
{
    std::vector<std::string> args{"--file-selection", m_Open ? "--title=Open" : "--title=Save As"};
    if (!m_Open)
        args.emplace_back("--save");
    if (!m_InitialName.IsEmpty())
        args.push_back("--filename=" + m_InitialName.str());
    // The filter holds description|patterns pairs; an empty description ends it.
    const std::vector<std::string> fields = Split(m_Filter.str(), '|');
    // Fields come in description and pattern pairs; for "Bitmaps|*.bmp;*.dib|All|*.*||" the pairs
    // are Bitmaps and All, and the empty fifth field stops the loop.
    for (size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].empty())
            break;
        std::string globs;
        for (const std::string& pattern : Split(fields[i + 1], ';')) {
            const std::string p = Trim(pattern);
            if (p.empty())
                continue;
            if (!globs.empty())
                globs += ' ';
            globs += CaseInsensitiveGlob(p);
        }
        if (!globs.empty())
            args.push_back("--file-filter=" + fields[i] + " | " + globs);
    }
    return args;
}

int CFileDialog::DoModal()
{
    m_PathName.Empty();
    const std::optional<std::string> zenity = FindOnPath("zenity");
    if (!zenity)
        return IDCANCEL;
    std::string output;
    if (!RunCapturingOutput(*zenity, ZenityArguments(), output))
        return IDCANCEL;
    // Strips the line break zenity prints after the path.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    if (output.empty())
        return IDCANCEL;
    // The search for a dot starts after the last slash (from 0 when there is none), so in save
    // mode "/home/a.b/pic" still becomes "/home/a.b/pic.bmp" with the default extension bmp.
    if (!m_Open && !m_DefaultExt.IsEmpty() && output.find('.', output.find_last_of('/') + 1) == std::string::npos)
        output += "." + m_DefaultExt.str();
    // The existence check sees the name with the default extension already added.
    if ((m_Flags & OFN_FILEMUSTEXIST) && access(output.c_str(), F_OK) != 0)
        return IDCANCEL;
    m_PathName = output;
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    const int slash = m_PathName.ReverseFind('/');
    // With no slash ReverseFind gives -1 and the whole path is the name.
    return slash < 0 ? m_PathName : m_PathName.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // Searching only the name keeps a dot in a folder from counting; a name with no dot has an
    // empty extension.
    return dot < 0 ? CString() : name.Mid(dot + 1);
}
