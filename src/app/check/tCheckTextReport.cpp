// The report for a person: each file with what it is and what is wrong with it, what the menu
// does about that and how to mend it; the title; each entry of list.txt as it is checked; then
// list.txt's own part with its counts, and the totals last, as a compiler gives them.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/check/tContentCheck.h"

namespace {

const char* Label(tSeverity severity)
{
    switch (severity) {
    case tSeverity::Note: return "note";
    case tSeverity::Warning: return "WARNING";
    case tSeverity::Error: return "ERROR";
    }
    return "?";
}

// A clause as a sentence: capital first letter, full stop at the end.
std::string Sentence(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text;
}

void Problems(std::string& out, const std::vector<tCheckProblem>& problems, const std::string& indent)
{
    for (const tCheckProblem& p : problems) {
        out += indent + Label(p.severity) + ": " + p.problem + "\n";
        if (!p.menu.empty())
            out += indent + "  " + Sentence(p.menu) + "\n";
        if (!p.fix.empty())
            out += indent + "  To mend: " + p.fix + "\n";
    }
}

void File(std::string& out, const tCheckedFile& f)
{
    out += f.name + "  (" + f.use + ")\n";
    const std::string state = FileState(f);
    const std::string facts = FileFacts(f);
    out += "  " + state + (facts.empty() ? "" : ": " + facts) + "\n";
    Problems(out, f.problems, "  ");
}

void Title(std::string& out, const tCheckReport& report)
{
    const tCheckedTitle& t = report.title;
    out += "Title  (list.txt, section [Wrenhollow])\n";
    out += "  '" + t.title + "', " + std::to_string(t.fontSize) + " points, colour red " + std::to_string(t.shownRed) +
           ", green " + std::to_string(t.shownGreen) + ", blue " + std::to_string(t.shownBlue) + "\n";
    Problems(out, t.problems, "  ");
}

void EntryLines(std::string& out, const tCheckedEntry& e)
{
    out += "  " + std::to_string(e.record) + ". " + e.name;
    if (e.caption) {
        out += "  (caption: shown, never selected)\n";
        Problems(out, e.problems, "     ");
        return;
    }
    out += std::string("  (") + (e.startAfterClose ? "starts after the menu has closed" : "starts at once") + ", " +
           (e.runButton ? "Run button" : "Install button") + ")\n";
    out += "     command line: " + e.commandLine + "\n";
    if (e.programFound) {
        out += "     program: " + e.programPath + " (" + e.programKind + ")";
        for (const std::string& a : e.arguments)
            out += " [" + a + "]";
        out += "\n";
    }
    Problems(out, e.problems, "     ");
}

// The text as a terminal may show it: the report's own line ends kept, every other control
// character (those in list.txt's text and in file names, such as an escape sequence that retitles
// or clears the terminal) written as \xNN.
std::string ForTerminal(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else
            shown += c;
    }
    return shown;
}

class tTextReport final : public tReportWriter {
public:
    explicit tTextReport(const tReportSink& out)
        : m_Out([out](std::string_view text) { out(ForTerminal(text)); })
    {}

    void Start(const tCheckReport& report) override
    {
        std::string text = "Content check of " + report.folder + " (the commands below run in this folder)\n\n";
        for (const tCheckedFile& f : report.files) {
            File(text, f);
            text += "\n";
            m_Out(text);
            text.clear();
        }
        m_FilesWritten = report.files.size();
        Title(text, report);
        text += "\nEntries  (list.txt)\n";
        m_Out(text);
    }

    void Entry(const tCheckedEntry& entry) override
    {
        std::string text;
        EntryLines(text, entry);
        m_Out(text);
    }

    void Finish(const tCheckReport& report) override
    {
        std::string text;
        for (std::size_t i = m_FilesWritten; i < report.files.size(); ++i) {
            text += "\n";
            File(text, report.files[i]);
        }
        const int errors = report.Count(tSeverity::Error);
        text += "\n" + Counted(errors, "error", "errors") + ", " +
                Counted(report.Count(tSeverity::Warning), "warning", "warnings") + ": ";
        text += errors > 0 ? "something the menu does would fail.\n" : "the menu would run without an error.\n";
        m_Out(text);
    }

private:
    tReportSink m_Out;
    std::size_t m_FilesWritten = 0;
};

} // namespace

std::unique_ptr<tReportWriter> MakeTextReport(const tReportSink& out) { return std::make_unique<tTextReport>(out); }
