// list.txt: the title settings through the profile reader and the records through the list's own
// record reader, each field measured against what the list keeps of it.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/ContentFiles.h"
#include "app/check/tCheckCapture.h"
#include "app/check/tContentCheck.h"
#include "namelist/tContentCodePage.h"
#include "namelist/tListRecords.h"
#include "namelist/tTitleSettings.h"
#include "toolkit/system/path.h"
#include "toolkit/system/profile.h"
#include "toolkit/system/regular_file.h"
#include "toolkit/text/code_page.h"
#include "toolkit/text/utf8.h"

namespace {

// Checks list.txt, the menu's list file, comparing each field with what the menu keeps of it:
// first the title settings in [Wrenhollow], then each record. CheckList picks the code page first,
// checks the title and the code page, and only then calls writer.Start, so the report's header is
// complete. Each record goes through the length, encoding and run-on checks. A record with a Name
// then becomes an entry handed to writer.Entry. RecordFindings keeps the first
// kListedRecordFindings findings about single records and counts the rest into
// report.unlistedFindings. The file's own problems and facts follow, and then the file joins
// report.files.
constexpr const char* kUse = "the title settings in section [Wrenhollow] and the records of the menu's list";
// The names follow the order tListRecordReader reads the fields in: index k names Lengths[k],
// Problems[k] and kFieldLimits[k], and CheckRunOn uses the first three.
constexpr const char* kFieldNames[tListRecordReader::kFieldCount] = {"Name",   "Folder", "Program", "StartMode",
                                                                     "Button", "Spare",  "Info"};

// A title key as written, read with a buffer far larger than the menu's.
std::string RawValue(const char* key)
{
    // 65536 bytes leaves room well beyond the menu's limit, so a cut can be detected; n is the
    // number of bytes copied, without the terminator, which sets the string's length.
    std::vector<char> value(65536);
    const DWORD n =
        GetPrivateProfileString(kTitleSection, key, "", value.data(), static_cast<DWORD>(value.size()), kListFile);
    return std::string(value.data(), n);
}

// Characters of a UTF-8 text (each byte that is not well-formed counts as one).
std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    std::size_t at = 0;
    char32_t c = 0;
    while (at < text.size()) {
        // ReadUtf8 moves at past each character; the decoded c goes unused, because only the steps
        // are counted.
        toolkit::text::ReadUtf8(text, at, c);
        ++count;
    }
    return count;
}

// "holds 2 bytes that code page 1251 (Cyrillic) leaves undefined and a lead byte without its trail
// byte" (after a field's or key's name).
std::string NotFitting(const toolkit::text::DecodeProblems& problems, unsigned page)
{
    // With 2 undefined bytes and 1 cut lead byte both parts are joined by ' and '; when only
    // cutShort is set, the ' and ' is left out.
    std::string text = "holds ";
    if (problems.undefined > 0)
        text += Counted(static_cast<long long>(problems.undefined), "byte", "bytes") + " that code page " +
                toolkit::text::CodePageName(page) + " leaves undefined";
    if (problems.cutShort > 0)
        text += std::string(problems.undefined > 0 ? " and " : "") +
                (page == toolkit::text::kUtf8CodePage
                     ? Counted(static_cast<long long>(problems.cutShort), "UTF-8 sequence", "UTF-8 sequences") +
                           " cut short"
                     : Counted(static_cast<long long>(problems.cutShort), "lead byte", "lead bytes") +
                           " without the trail byte of code page " + toolkit::text::CodePageName(page));
    return text;
}

// Whether the list file is well-formed UTF-8 with at least one character beyond ASCII (as a modern
// editor saves it), read to the limit the list's reader reads.
bool ListFileLooksLikeUtf8(const char* fileName)
{
    // A list that cannot be opened is not called UTF-8, so no encoding warning follows from it.
    const toolkit::system::RegularFile file = toolkit::system::OpenRegularFile(toolkit::system::ToPosixPath(fileName));
    if (file.fd < 0)
        return false;
    std::vector<char> chunk(65536);
    std::string carry; // the start of a character the chunk's end cut
    std::uint64_t at = 0;
    // Only the first kListFileLimit bytes are looked at, the same limit at which the list's reader
    // stops.
    const std::uint64_t end = std::min<std::uint64_t>(file.size, kListFileLimit);
    bool beyondAscii = false;
    bool wellFormed = true;
    while (wellFormed && at < end) {
        const ssize_t got =
            ::pread(file.fd, chunk.data(), static_cast<std::size_t>(std::min<std::uint64_t>(end - at, chunk.size())),
                    static_cast<off_t>(at));
        // An interrupted read is retried at the same offset; any other failure, or the end of the
        // file, stops the scan with what has been seen so far.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        at += static_cast<std::uint64_t>(got);
        std::string text = carry + std::string(chunk.data(), static_cast<std::size_t>(got));
        // Before the last chunk, the bytes of a character cut by the chunk's end are held in carry
        // and joined to the next chunk, so a split sequence is not taken as malformed. On the last
        // chunk the whole rest is validated, so a truncated final character makes the file not
        // well formed.
        const std::size_t whole =
            at < end ? toolkit::text::WholeCharactersBeforeCut(toolkit::text::kUtf8CodePage, text) : text.size();
        carry = text.substr(whole);
        text.resize(whole);
        // Any byte at or above 0x80 marks a character beyond ASCII; once wellFormed turns false,
        // the loop stops.
        for (const char c : text)
            beyondAscii = beyondAscii || static_cast<unsigned char>(c) >= 0x80;
        wellFormed = toolkit::text::IsValidUtf8(text);
    }
    ::close(file.fd);
    // A non-empty carry means the read stopped with part of a character still held, which also
    // gives false.
    return wellFormed && carry.empty() && beyondAscii;
}

// What does not fit the code page the content is read in.
void CheckCodePage(tCheckedFile& list, tCheckedTitle& title, const tCodePageChoice& choice, bool listOpen)
{
    // badKey holds a CodePage value that named no known page; the warning names the page actually
    // used, through DescribeCodePageChoice.
    if (!choice.badKey.empty())
        AddProblem(title.problems, tSeverity::Warning,
                   std::string(kCodePageKey) + " is '" + choice.badKey +
                       "', which names no code page the menu reads (" + toolkit::text::KnownCodePageList() + ")",
                   "the menu reads the text in code page " + DescribeCodePageChoice(choice));
    // The UTF-8 scan runs only when the file opened and is not already read as UTF-8, so a list
    // read in UTF-8 never gets this warning.
    if (listOpen && choice.page != toolkit::text::kUtf8CodePage && ListFileLooksLikeUtf8(kListFile))
        list.Problem(tSeverity::Warning,
                     "the file is UTF-8 text with letters beyond ASCII, but the menu reads it in code page " +
                         toolkit::text::CodePageName(choice.page),
                     "the menu shows those letters garbled and does not find files named with them",
                     "save it with a UTF-8 byte-order mark, or add CodePage=65001 to its [Wrenhollow] section");
}

bool HasDigit(const std::string& text)
{
    // atol's rules: blanks, a sign, then digits.
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    // For ' -7x' the blanks are skipped, the '-' is passed and '7' is a digit, so the result is
    // true; ' x' or a lone '-' give false.
    if (i != std::string::npos && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

void CheckNumberKey(tCheckedTitle& title, const char* key, const char* defaultText)
{
    const std::string raw = RawValue(key);
    // An empty value is not reported here; only a written value in which atol finds no number gets
    // the warning.
    if (!raw.empty() && !HasDigit(raw))
        AddProblem(title.problems, tSeverity::Warning, std::string(key) + " is '" + raw + "', which is no number",
                   "the menu takes it as 0 (the default when the key is missing is " + std::string(defaultText) + ")");
}

void CheckColourPart(tCheckedTitle& title, const char* key, long written)
{
    // Inside 0 to 255 there is nothing to say. 300 is reported with 300 & 0xFF = 44, the value the
    // menu keeps, and -1 keeps 255.
    if (written >= 0 && written <= 255)
        return;
    AddProblem(title.problems, tSeverity::Warning,
               std::string(key) + " is " + std::to_string(written) + ", outside 0 to 255",
               "the menu keeps its low 8 bits: " + std::to_string(written & 0xFF));
}

// listOpen: list.txt is there and could be opened, so a title section missing is the author's.
void CheckTitle(tCheckReport& report, bool listOpen)
{
    // ReadTitleSettings gives the values the menu itself would use, so title holds the menu's
    // view, and the raw reads below show what the file wrote.
    const tTitleSettings settings = ReadTitleSettings();
    tCheckedTitle& title = report.title;
    title.title = static_cast<const char*>(settings.title);
    title.fontSize = settings.fontSize;
    title.red = settings.red;
    title.green = settings.green;
    title.blue = settings.blue;
    // color packs red in its low byte, green in the next and blue in the third; the shown parts
    // are taken back out with shifts and masks.
    title.shownRed = static_cast<int>(settings.color & 0xFF);
    title.shownGreen = static_cast<int>((settings.color >> 8) & 0xFF);
    title.shownBlue = static_cast<int>((settings.color >> 16) & 0xFF);

    char keys[8];
    // With a null key the call lists the section's key names, so 0 copied bytes means no section
    // or an empty one. Eight bytes are enough because only zero against non-zero matters. The
    // check is skipped when the file did not open, since the file's own problems cover that case.
    if (listOpen && GetPrivateProfileString(kTitleSection, nullptr, "", keys, sizeof keys, kListFile) == 0)
        AddProblem(title.problems, tSeverity::Note, "list.txt has no [Wrenhollow] section (or no key in it)",
                   "the menu shows the title 'Moonweir' in blue at 24 points");
    // The menu keeps kValueSize - 1 bytes of the file's text: a title it cut differs from the whole.
    const std::string rawTitle = RawValue("Title");
    // An empty raw title means the key is missing, so the menu's default differs from it without
    // any cut. Otherwise any difference is taken as the menu's cut, and both lengths are counted
    // in characters, not bytes.
    if (rawTitle != title.title && !rawTitle.empty())
        AddProblem(title.problems, tSeverity::Warning,
                   "the Title has " + std::to_string(CharacterCount(rawTitle)) + " characters",
                   "the menu shows only the first " + std::to_string(CharacterCount(title.title)));
    // titleProblems counts the bytes the chosen code page could not decode, and the page named is
    // the one ContentCodePageChoice reports.
    if (settings.titleProblems.Any())
        AddProblem(title.problems, tSeverity::Warning,
                   "the Title " + NotFitting(settings.titleProblems, ContentCodePageChoice().page),
                   "the menu shows the replacement character \xEF\xBF\xBD (a question mark in a diamond) for each");
    CheckNumberKey(title, "TitleFontSize", "24");
    // A size of zero or below passes CheckNumberKey when written as a number but still changes how
    // the menu draws, so each gets its own warning.
    if (settings.fontSize == 0)
        AddProblem(title.problems, tSeverity::Warning, "the TitleFontSize is 0",
                   "the menu leaves the title's height to the font's default");
    else if (settings.fontSize < 0)
        AddProblem(title.problems, tSeverity::Warning, "the TitleFontSize is negative",
                   "the menu takes its size as the height of the whole text cell, which draws it smaller");
    CheckNumberKey(title, "TitleColorR", "0");
    CheckNumberKey(title, "TitleColorG", "0");
    // The defaults 0, 0 and 255 match the blue title that the menu shows without the section.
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
        // Once kListedRecordFindings are held, each later finding only raises the shared count for
        // its severity, indexed by the enum's value.
        if (m_Listed.size() < static_cast<std::size_t>(kListedRecordFindings))
            AddProblem(m_Listed, severity, std::move(problem), std::move(menu));
        else
            ++m_Unlisted[static_cast<std::size_t>(severity)];
    }
    // The findings held, then a note of how many more there are, appended to `problems`.
    void MoveTo(std::vector<tCheckProblem>& problems)
    {
        // Held findings keep their order and come before the note about the rest.
        for (tCheckProblem& p : m_Listed)
            problems.push_back(std::move(p));
        m_Listed.clear();
        std::string more;
        int unlisted = 0;
        // The counts are read in the order error, warning, note: 2 errors and 1 note give '2 more
        // errors and 1 more note ... are not listed'.
        for (const tSeverity severity : {tSeverity::Error, tSeverity::Warning, tSeverity::Note}) {
            const int n = m_Unlisted[static_cast<std::size_t>(severity)];
            unlisted += n;
            if (n > 0)
                more += (more.empty() ? "" : " and ") + std::to_string(n) + " more " + SeverityName(severity) +
                        (n == 1 ? "" : "s");
        }
        // The note goes straight into problems, not through Add, so it is never capped or counted
        // itself.
        if (!more.empty())
            AddProblem(problems, tSeverity::Note,
                       more + " about later records, of the kinds above, " + (unlisted == 1 ? "is" : "are") +
                           " not listed: only the first " + std::to_string(kListedRecordFindings) +
                           " findings about single records are",
                       "they count in the report's totals all the same");
    }

private:
    std::vector<tCheckProblem> m_Listed;
    // A reference to the report's tally, so the counts outlive this object; the note tells the
    // user these still count in the totals.
    tProblemTally& m_Unlisted;
};

std::string RecordName(int number, const tListRecord& record)
{
    // Gives 'record 5 (Setup)' when the Name is set, and a plain 'record 5' when it is empty.
    return "record " + std::to_string(number) + (record.Name.empty() ? "" : " (" + record.Name + ")");
}

// A line break in a field that is no description, or a "<" in one, most often means a ">" was
// forgotten and the field ran on into the next one.
void CheckRunOn(RecordFindings& findings, int number, const tListRecord& record)
{
    // Only Name, Folder and Program, the first three of kFieldNames, are looked at.
    const std::string* fields[] = {&record.Name, &record.Folder, &record.Program};
    for (int k = 0; k < 3; ++k) {
        if (fields[k]->find_first_of("<\r\n") == std::string::npos)
            continue;
        // The record label is cut to 60 bytes, because a run-on Name can carry the text of several
        // fields.
        findings.Add(tSeverity::Warning,
                     RecordName(number, record).substr(0, 60) + ": the field " + kFieldNames[k] +
                         " holds a line break or a '<': a '>' may be missing before it",
                     "the menu takes the text up to the next '>' as the field");
    }
}

void CheckEncoding(RecordFindings& findings, int number, const tListRecord& record, unsigned page)
{
    // Problems has one entry per field, indexed like kFieldNames; each field with a decoding
    // problem gives one warning.
    for (std::size_t k = 0; k < record.Problems.size(); ++k) {
        if (!record.Problems[k].Any())
            continue;
        findings.Add(tSeverity::Warning,
                     RecordName(number, record) + ": the field " + kFieldNames[k] + " " +
                         NotFitting(record.Problems[k], page),
                     "the menu shows the replacement character \xEF\xBF\xBD for each and finds no file named with it");
    }
}

void CheckFieldLengths(RecordFindings& findings, int number, const tListRecord& record)
{
    for (std::size_t k = 0; k < tListRecordReader::kFieldLimits.size(); ++k) {
        // Lengths hold each field's length as written, and the menu keeps at most kFieldLimits[k]
        // of it.
        const std::size_t length = record.Lengths[k];
        const std::size_t limit = tListRecordReader::kFieldLimits[k];
        if (length <= limit)
            continue;
        // Limit 1 marks the one-character fields: k == 3 is StartMode and any other is reported as
        // Button. A StartMode written as 'Later' gives 'has 5 characters, not one', and the menu
        // uses 'L'.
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
    // LookUpContentFile only classifies the path; the list is opened below only when it is a
    // regular file.
    tCheckedFile list = LookUpContentFile(kListFile, kUse);
    std::optional<tListFile> file;
    // The code page first: the title and the records are decoded as they are read.
    const tCodePageChoice& choice = ChooseContentCodePage(kListFile);
    // file stays empty when list.txt is missing or is not a regular file, and every 'file &&'
    // below then reads as false.
    if (list.found)
        file.emplace(kListFile);
    // The title is checked before writer.Start, because the JSON report writes the title in Start.
    CheckTitle(report, file && file->IsOpen());
    CheckCodePage(list, report.title, choice, file && file->IsOpen());
    writer.Start(report);

    // Read fills these: endState is the reader's position when the file ended, and cutShort says
    // whether a limit stopped it.
    int endState = 0;
    bool cutShort = false;
    RecordFindings findings(report.unlistedFindings);
    int number = 0;
    // Called once per record in file order, so number is the record's 1-based position, counting
    // records with an empty Name as well.
    const auto checkRecord = [&](tListRecord& record) {
        ++number;
        CheckFieldLengths(findings, number, record);
        CheckEncoding(findings, number, record, choice.page);
        CheckRunOn(findings, number, record);
        // A record with an empty Name still went through the field checks above; it is only left
        // out of the entries, and its number goes to skippedRecords.
        if (record.Name.empty()) {
            report.skippedRecords.push_back(number);
            findings.Add(tSeverity::Warning, "record " + std::to_string(number) + " has an empty Name",
                         "the menu skips it: it makes no entry");
            return;
        }
        tCheckedEntry entry = CheckEntry(number, record);
        ++report.entryCount;
        report.captionCount += entry.caption ? 1 : 0;
        // The problems are tallied before the entry is streamed, because the entry itself is kept
        // only when keepEntries asks for it.
        TallyProblems(report.entryProblems, entry.problems);
        writer.Entry(entry);
        if (keepEntries)
            report.entries.push_back(std::move(entry));
    };
    // A list that never opened counts as not read; otherwise Read's own result decides.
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
    // Nothing at the name adds an error here, and so does a regular file that could not be read. A
    // path that is not a file already carries its error from LookUpContentFile, so that error gets
    // the menu's consequence instead of a second error.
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
    // A list with no records says nothing about a record that was cut off.
    if (endState != 0 && number > 0) {
        // endState 5 gives field 3 (Program) and 'inside'; endState 4 gives field 2 (Folder) and
        // 'after'.
        const int field = (endState + 1) / 2; // inside field k, or after it (state 2k)
        const bool inside = endState % 2 == 1;
        AddProblem(list.problems, tSeverity::Warning,
                   "the file ends " + std::string(inside ? "inside" : "after") + " the field " +
                       kFieldNames[field - 1] + " of record " + std::to_string(number) +
                       ": a '>' or a field is missing",
                   "the menu keeps what the record holds; fields never started stay empty");
    }
    // The held record findings and the note about the rest go after the file-level problems
    // collected so far.
    findings.MoveTo(list.problems);
    list.Fact("records", report.recordCount, Counted(report.recordCount, "record", "records"));
    list.Fact("entries", report.entryCount, Counted(report.entryCount, "entry", "entries"));
    list.Fact("captions", report.captionCount, Counted(report.captionCount, "caption", "captions"));
    // The numeric code page has no text, so the text line built by FileFacts leaves it out, while
    // the JSON report keeps it as a number.
    list.Fact("codePage", choice.page, "");
    list.Fact("codePageChoice", "read in code page " + DescribeCodePageChoice(choice));
    // Only a list that was read is checked here, since an unread list already has its error.
    // entryCount equal to captionCount covers both no entries (0 = 0) and a list of captions only.
    if (report.listRead && report.entryCount == report.captionCount)
        list.Problem(tSeverity::Warning,
                     report.entryCount == 0 ? "list.txt holds no entries" : "list.txt holds only captions",
                     "the menu's list offers nothing to start");
    // The list is moved in last, so its place in report.files holds every problem and fact.
    report.files.push_back(std::move(list));
}
