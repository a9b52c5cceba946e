// The report for a person: each file with what it is and what is wrong with it, what the menu
// does about that and how to mend it; then the title and the entries of list.txt; then the sum.
#include <string>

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

void Entry(std::string& out, const tCheckedEntry& e)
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

} // namespace

bool WriteTextReport(const tCheckReport& report, const tReportSink& out)
{
    // Written a part at a time: a file's block, the title, each entry, the sum.
    std::string text = "Content check of " + report.folder + " (the commands below run in this folder)\n\n";
    for (const tCheckedFile& f : report.files) {
        File(text, f);
        text += "\n";
        out(text);
        text.clear();
    }
    Title(text, report);
    text += "\n";
    text += "Entries  (list.txt: " + Counted(report.recordCount, "record", "records") + ", " +
            Counted(report.entryCount, "entry", "entries") + ")\n";
    out(text);
    const bool consistent = report.ForEachEntry([&](const tCheckedEntry& e) {
        text.clear();
        Entry(text, e);
        out(text);
    });
    text.clear();
    int errors = report.Count(tSeverity::Error);
    const int warnings = report.Count(tSeverity::Warning);
    if (!consistent) {
        ++errors;
        text += "  ERROR: list.txt, or a program its entries name, changed while the check ran\n"
                "    The entries above were read again as the report was written and differ from the ones counted: "
                "check again.\n";
    }
    text += "\n";
    text += Counted(errors, "error", "errors") + ", " + Counted(warnings, "warning", "warnings") + ": ";
    text += errors > 0 ? "something the menu does would fail.\n" : "the menu would run without an error.\n";
    out(text);
    return consistent;
}
