// list.txt: the title settings through the profile reader and the records through the list's own
// record reader, each field measured against what the list keeps of it.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/ContentFiles.h"
#include "app/check/tCheckCapture.h"
#include "app/check/tContentCheck.h"
#include "namelist/tListRecords.h"
#include "namelist/tTitleSettings.h"
#include "toolkit/system/profile.h"

namespace {

constexpr const char* kUse = "the title settings in section [Wrenhollow] and the records of the menu's list";
constexpr const char* kFieldNames[tListRecordReader::kFieldCount] = {"Name",   "Folder", "Program", "StartMode",
                                                                     "Button", "Spare",  "Info"};

// A title key as written, read with a buffer far larger than the menu's.
std::string RawValue(const char* key)
{
    std::vector<char> value(65536);
    const DWORD n =
        GetPrivateProfileString(kTitleSection, key, "", value.data(), static_cast<DWORD>(value.size()), kListFile);
    return std::string(value.data(), n);
}

bool HasDigit(const std::string& text)
{
    // atol's rules: blanks, a sign, then digits.
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i != std::string::npos && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

void CheckNumberKey(tCheckedTitle& title, const char* key, const char* defaultText)
{
    const std::string raw = RawValue(key);
    if (!raw.empty() && !HasDigit(raw))
        AddProblem(title.problems, tSeverity::Warning, std::string(key) + " is '" + raw + "', which is no number",
                   "the menu takes it as 0 (the default when the key is missing is " + std::string(defaultText) + ")");
}

void CheckColourPart(tCheckedTitle& title, const char* key, long written)
{
    if (written >= 0 && written <= 255)
        return;
    AddProblem(title.problems, tSeverity::Warning,
               std::string(key) + " is " + std::to_string(written) + ", outside 0 to 255",
               "the menu keeps its low 8 bits: " + std::to_string(written & 0xFF));
}

// listOpen: list.txt is there and could be opened, so a title section missing is the author's.
void CheckTitle(tCheckReport& report, bool listOpen)
{
    const tTitleSettings settings = ReadTitleSettings();
    tCheckedTitle& title = report.title;
    title.title = static_cast<const char*>(settings.title);
    title.fontSize = settings.fontSize;
    title.red = settings.red;
    title.green = settings.green;
    title.blue = settings.blue;
    title.shownRed = static_cast<int>(settings.color & 0xFF);
    title.shownGreen = static_cast<int>((settings.color >> 8) & 0xFF);
    title.shownBlue = static_cast<int>((settings.color >> 16) & 0xFF);

    char keys[8];
    if (listOpen && GetPrivateProfileString(kTitleSection, nullptr, "", keys, sizeof keys, kListFile) == 0)
        AddProblem(title.problems, tSeverity::Note, "list.txt has no [Wrenhollow] section (or no key in it)",
                   "the menu shows the title 'Moonweir' in blue at 24 points");
    const std::string rawTitle = RawValue("Title");
    if (rawTitle.size() >= static_cast<std::size_t>(tTitleSettings::kValueSize))
        AddProblem(title.problems, tSeverity::Warning,
                   "the Title has " + std::to_string(rawTitle.size()) + " characters",
                   "the menu shows only the first " + std::to_string(tTitleSettings::kValueSize - 1));
    CheckNumberKey(title, "TitleFontSize", "24");
    if (settings.fontSize == 0)
        AddProblem(title.problems, tSeverity::Warning, "the TitleFontSize is 0",
                   "the menu leaves the title's height to the font's default");
    else if (settings.fontSize < 0)
        AddProblem(title.problems, tSeverity::Warning, "the TitleFontSize is negative",
                   "the menu takes its size as the height of the whole text cell, which draws it smaller");
    CheckNumberKey(title, "TitleColorR", "0");
    CheckNumberKey(title, "TitleColorG", "0");
    CheckNumberKey(title, "TitleColorB", "255");
    CheckColourPart(title, "TitleColorR", settings.red);
    CheckColourPart(title, "TitleColorG", settings.green);
    CheckColourPart(title, "TitleColorB", settings.blue);
}

// The findings about single records: the first kListedRecordFindings held, the rest counted.
class RecordFindings {
public:
    explicit RecordFindings(tProblemTally& unlisted)
        : m_Unlisted(unlisted)
    {}

    void Add(tSeverity severity, std::string problem, std::string menu)
    {
        if (m_Listed.size() < static_cast<std::size_t>(kListedRecordFindings))
            AddProblem(m_Listed, severity, std::move(problem), std::move(menu));
        else
            ++m_Unlisted[static_cast<std::size_t>(severity)];
    }
    // The findings held, then a note of how many more there are, appended to `problems`.
    void MoveTo(std::vector<tCheckProblem>& problems)
    {
        for (tCheckProblem& p : m_Listed)
            problems.push_back(std::move(p));
        m_Listed.clear();
        std::string more;
        int unlisted = 0;
        for (const tSeverity severity : {tSeverity::Error, tSeverity::Warning, tSeverity::Note}) {
            const int n = m_Unlisted[static_cast<std::size_t>(severity)];
            unlisted += n;
            if (n > 0)
                more += (more.empty() ? "" : " and ") + std::to_string(n) + " more " + SeverityName(severity) +
                        (n == 1 ? "" : "s");
        }
        if (!more.empty())
            AddProblem(problems, tSeverity::Note,
                       more + " about later records, of the kinds above, " + (unlisted == 1 ? "is" : "are") +
                           " not listed: only the first " + std::to_string(kListedRecordFindings) +
                           " findings about single records are",
                       "they count in the report's totals all the same");
    }

private:
    std::vector<tCheckProblem> m_Listed;
    tProblemTally& m_Unlisted;
};

std::string RecordName(int number, const tListRecord& record)
{
    return "record " + std::to_string(number) + (record.Name.empty() ? "" : " (" + record.Name + ")");
}

// A line break in a field that is no description, or a "<" in one, most often means a ">" was
// forgotten and the field ran on into the next one.
void CheckRunOn(RecordFindings& findings, int number, const tListRecord& record)
{
    const std::string* fields[] = {&record.Name, &record.Folder, &record.Program};
    for (int k = 0; k < 3; ++k) {
        if (fields[k]->find_first_of("<\r\n") == std::string::npos)
            continue;
        findings.Add(tSeverity::Warning,
                     RecordName(number, record).substr(0, 60) + ": the field " + kFieldNames[k] +
                         " holds a line break or a '<': a '>' may be missing before it",
                     "the menu takes the text up to the next '>' as the field");
    }
}

void CheckFieldLengths(RecordFindings& findings, int number, const tListRecord& record)
{
    for (std::size_t k = 0; k < tListRecordReader::kFieldLimits.size(); ++k) {
        const std::size_t length = record.Lengths[k];
        const std::size_t limit = tListRecordReader::kFieldLimits[k];
        if (length <= limit)
            continue;
        if (limit == 1)
            findings.Add(tSeverity::Warning,
                         RecordName(number, record) + ": the field " + kFieldNames[k] + " has " +
                             std::to_string(length) + " characters, not one",
                         std::string("the menu uses only its first character, '") +
                             (k == 3 ? record.StartMode : record.Button) + "'");
        else
            findings.Add(tSeverity::Warning,
                         RecordName(number, record) + ": the field " + kFieldNames[k] + " has " +
                             std::to_string(length) + " characters",
                         "the menu keeps the first " + std::to_string(limit) + " and drops the rest");
    }
}

} // namespace

void CheckList(tCheckReport& report, tCheckCapture& capture, tReportWriter& writer, bool keepEntries)
{
    tCheckedFile list = LookUpContentFile(kListFile, kUse);
    std::optional<tListFile> file;
    if (list.found)
        file.emplace(kListFile);
    CheckTitle(report, file && file->IsOpen());
    writer.Start(report);

    int endState = 0;
    bool cutShort = false;
    RecordFindings findings(report.unlistedFindings);
    int number = 0;
    const auto checkRecord = [&](tListRecord& record) {
        ++number;
        CheckFieldLengths(findings, number, record);
        CheckRunOn(findings, number, record);
        if (record.Name.empty()) {
            report.skippedRecords.push_back(number);
            findings.Add(tSeverity::Warning, "record " + std::to_string(number) + " has an empty Name",
                         "the menu skips it: it makes no entry");
            return;
        }
        tCheckedEntry entry = CheckEntry(number, record);
        ++report.entryCount;
        report.captionCount += entry.caption ? 1 : 0;
        TallyProblems(report.entryProblems, entry.problems);
        writer.Entry(entry);
        if (keepEntries)
            report.entries.push_back(std::move(entry));
    };
    report.listRead = file && file->Read(checkRecord, &endState, &cutShort);
    list.read = report.listRead;
    capture.Take();
    if (cutShort)
        list.Problem(tSeverity::Warning,
                     "the file holds more than " +
                         Counted(static_cast<long long>(kListRecordLimit), "record", "records") + " or " +
                         Counted(static_cast<long long>(kListFileLimit), "byte", "bytes") +
                         ", what one list file may bring",
                     "the menu reads no further, skips the rest and writes a line to the error log");
    if (!report.listRead) {
        const std::string menu =
            "the menu shows an empty list, so there is nothing to start; it writes 'Failed to read the list file "
            "WH_Data\\list.txt: the list stays empty' to Errors.log in the temporary folder, and the title takes "
            "its defaults ('Moonweir' in blue at 24 points)";
        if (list.foundAs.empty())
            list.Problem(tSeverity::Error, "the file is missing", menu);
        else if (list.found)
            list.Problem(tSeverity::Error, "the file cannot be read", menu);
        else
            list.problems.back().menu = menu;
    }
    report.recordCount = number;
    if (endState != 0 && number > 0) {
        const int field = (endState + 1) / 2; // inside field k, or after it (state 2k)
        const bool inside = endState % 2 == 1;
        AddProblem(list.problems, tSeverity::Warning,
                   "the file ends " + std::string(inside ? "inside" : "after") + " the field " +
                       kFieldNames[field - 1] + " of record " + std::to_string(number) +
                       ": a '>' or a field is missing",
                   "the menu keeps what the record holds; fields never started stay empty");
    }
    findings.MoveTo(list.problems);
    list.Fact("records", report.recordCount, Counted(report.recordCount, "record", "records"));
    list.Fact("entries", report.entryCount, Counted(report.entryCount, "entry", "entries"));
    list.Fact("captions", report.captionCount, Counted(report.captionCount, "caption", "captions"));
    if (report.listRead && report.entryCount == report.captionCount)
        list.Problem(tSeverity::Warning,
                     report.entryCount == 0 ? "list.txt holds no entries" : "list.txt holds only captions",
                     "the menu's list offers nothing to start");
    report.files.push_back(std::move(list));
}
