// The report for scripts: the same facts as the text report, as one JSON object, written an entry
// at a time as each is checked; the files, the counts and the totals follow the entries.
#include "app/check/tContentCheck.h"
#include "app/check/tJsonWriter.h"

namespace {

// Writes the check report as a single JSON object for scripts, through tJsonWriter. tJsonReport is
// driven by three calls. Start opens the object, writes the folder and title, and opens the
// entries array. Entry appends one entry object per call. Finish closes that array and adds the
// files, the record count, the skipped records, the status and the totals, then closes the object.
// Every call flushes, so a reader sees each entry as soon as it has been checked. Each free helper
// writes one object or array at the writer's current position.
void Problems(tJsonWriter& json, const std::vector<tCheckProblem>& problems)
{
    json.Key("problems").BeginArray();
    for (const tCheckProblem& p : problems) {
        json.BeginObject().Member("severity", SeverityName(p.severity)).Member("problem", p.problem);
        json.Member("menu", p.menu).Member("fix", p.fix).EndObject();
    }
    json.EndArray();
}

void File(tJsonWriter& json, const tCheckedFile& f)
{
    json.BeginObject().Member("name", f.name).Member("use", f.use).Member("found", f.found);
    json.Key("path");
    // path is null when nothing was found at the name; a non-regular path that exists still has
    // foundAs, so it appears here together with found false.
    if (f.foundAs.empty())
        json.Null();
    else
        json.String(f.foundAs);
    json.Member("caseDiffers", f.caseDiffers).Member("read", f.read);
    json.Key("facts").BeginObject();
    for (const tCheckFact& fact : f.facts) {
        // Each fact becomes a member keyed by fact.key: a number when isNumber is set, its text
        // otherwise. Unlike FileFacts, facts with empty text are kept here.
        if (fact.isNumber)
            json.Member(fact.key, fact.number);
        else
            json.Member(fact.key, fact.text);
    }
    json.EndObject();
    Problems(json, f.problems);
    json.EndObject();
}

void Title(tJsonWriter& json, const tCheckedTitle& t)
{
    json.Key("title").BeginObject().Member("text", t.title).Member("fontSize", t.fontSize);
    // color holds the components the menu shows, taken back out of the packed colour. written
    // holds the values as read, so a component outside 0 to 255 shows as a difference between the
    // two.
    json.Key("color").BeginObject().Member("red", t.shownRed).Member("green", t.shownGreen).Member("blue", t.shownBlue);
    json.EndObject();
    json.Key("written").BeginObject().Member("red", t.red).Member("green", t.green).Member("blue", t.blue).EndObject();
    Problems(json, t.problems);
    json.EndObject();
}

void EntryObject(tJsonWriter& json, const tCheckedEntry& e)
{
    json.BeginObject().Member("record", e.record).Member("name", e.name).Member("caption", e.caption);
    // Captions start nothing, so only the record, name, caption flag and problems are written for
    // them.
    if (!e.caption) {
        json.Member("startMode", e.startAfterClose ? "after close" : "at once");
        json.Member("button", e.runButton ? "Run" : "Install");
        json.Member("commandLine", e.commandLine);
        json.Key("program").BeginObject().Member("found", e.programFound);
        // path, kind and arguments are written only when the program was found; otherwise program
        // holds just found: false.
        if (e.programFound) {
            json.Member("path", e.programPath).Member("kind", e.programKind);
            json.Key("arguments").BeginArray();
            for (const std::string& a : e.arguments)
                json.String(a);
            json.EndArray();
        }
        json.EndObject();
    }
    Problems(json, e.problems);
    json.EndObject();
}

class tJsonReport final : public tReportWriter {
public:
    explicit tJsonReport(const tReportSink& out)
        : m_Json(out)
    {}

    void Start(const tCheckReport& report) override
    {
        m_Json.BeginObject().Member("folder", report.folder);
        Title(m_Json, report.title);
        m_Json.Key("entries").BeginArray();
        // Flushing here lets a consumer read the folder and title before the first entry has been
        // checked.
        m_Json.Flush();
    }

    void Entry(const tCheckedEntry& entry) override
    {
        EntryObject(m_Json, entry);
        m_Json.Flush();
    }

    void Finish(const tCheckReport& report) override
    {
        // Closes the entries array opened in Start; the object is well formed only when Finish
        // follows Start and every Entry call.
        m_Json.EndArray();
        m_Json.Key("files").BeginArray();
        for (const tCheckedFile& f : report.files)
            File(m_Json, f);
        m_Json.EndArray();
        m_Json.Member("records", report.recordCount);
        m_Json.Key("skippedRecords").BeginArray();
        // Record numbers are ints and go out as JSON numbers through the long long overload.
        for (int n : report.skippedRecords)
            m_Json.Number(static_cast<long long>(n));
        m_Json.EndArray();
        m_Json.Member("status", report.ExitStatus());
        // The totals come last because they depend on every entry and file checked before Finish.
        m_Json.Member("errors", report.Count(tSeverity::Error)).Member("warnings", report.Count(tSeverity::Warning));
        m_Json.EndObject();
        m_Json.Flush();
    }

private:
    // The writer keeps its nesting state between the three calls, which is why it is a member and
    // not a local.
    tJsonWriter m_Json;
};

} // namespace

// Callers see only the tReportWriter interface; the report it makes writes to out.
std::unique_ptr<tReportWriter> MakeJsonReport(const tReportSink& out) { return std::make_unique<tJsonReport>(out); }
