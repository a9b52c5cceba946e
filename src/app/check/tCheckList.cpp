// list.txt: the title settings through the profile reader and the records through the list's own
// record reader, each field measured against what the list keeps of it.
#include <cstring>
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

void CheckTitle(tCheckReport& report)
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
    if (report.listRead && GetPrivateProfileString(kTitleSection, nullptr, "", keys, sizeof keys, kListFile) == 0)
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

std::string RecordName(int number, const tListRecord& record)
{
    return "record " + std::to_string(number) + (record.Name.empty() ? "" : " (" + record.Name + ")");
}

// A line break in a field that is no description, or a "<" in one, most often means a ">" was
// forgotten and the field ran on into the next one.
void CheckRunOn(tCheckedFile& list, int number, const tListRecord& record)
{
    const std::string* fields[] = {&record.Name, &record.Folder, &record.Program};
    for (int k = 0; k < 3; ++k) {
        if (fields[k]->find_first_of("<\r\n") == std::string::npos)
            continue;
        AddProblem(list.problems, tSeverity::Warning,
                   RecordName(number, record).substr(0, 60) + ": the field " + kFieldNames[k] +
                       " holds a line break or a '<': a '>' may be missing before it",
                   "the menu takes the text up to the next '>' as the field");
    }
}

void CheckFieldLengths(tCheckedFile& list, int number, const tListRecord& record)
{
    for (std::size_t k = 0; k < tListRecordReader::kFieldLimits.size(); ++k) {
        const std::size_t length = record.Lengths[k];
        const std::size_t limit = tListRecordReader::kFieldLimits[k];
        if (length <= limit)
            continue;
        if (limit == 1)
            list.Problem(tSeverity::Warning,
                         RecordName(number, record) + ": the field " + kFieldNames[k] + " has " +
                             std::to_string(length) + " characters, not one",
                         std::string("the menu uses only its first character, '") +
                             (k == 3 ? record.StartMode : record.Button) + "'");
        else
            list.Problem(tSeverity::Warning,
                         RecordName(number, record) + ": the field " + kFieldNames[k] + " has " +
                             std::to_string(length) + " characters",
                         "the menu keeps the first " + std::to_string(limit) + " and drops the rest");
    }
}

} // namespace

void CheckList(tCheckReport& report, tCheckCapture& capture)
{
    tCheckedFile list = LookUpContentFile(kListFile, kUse);
    std::vector<tListRecord> records;
    int endState = 0;
    bool cutShort = false;
    report.listRead = list.found && ReadListRecords(kListFile, records, &endState, &cutShort);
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
    CheckTitle(report);

    report.recordCount = static_cast<int>(records.size());
    if (endState != 0 && !records.empty()) {
        const int field = (endState + 1) / 2; // inside field k, or after it (state 2k)
        const bool inside = endState % 2 == 1;
        AddProblem(list.problems, tSeverity::Warning,
                   "the file ends " + std::string(inside ? "inside" : "after") + " the field " +
                       kFieldNames[field - 1] + " of record " + std::to_string(records.size()) +
                       ": a '>' or a field is missing",
                   "the menu keeps what the record holds; fields never started stay empty");
    }
    int number = 0;
    int captions = 0;
    for (const tListRecord& record : records) {
        ++number;
        CheckFieldLengths(list, number, record);
        CheckRunOn(list, number, record);
        if (record.Name.empty()) {
            report.skippedRecords.push_back(number);
            list.Problem(tSeverity::Warning, "record " + std::to_string(number) + " has an empty Name",
                         "the menu skips it: it makes no entry");
            continue;
        }
        report.entries.push_back(CheckEntry(number, record));
        captions += report.entries.back().caption ? 1 : 0;
    }
    list.Fact("records", report.recordCount, Counted(report.recordCount, "record", "records"));
    const long long entries = static_cast<long long>(report.entries.size());
    list.Fact("entries", entries, Counted(entries, "entry", "entries"));
    list.Fact("captions", captions, Counted(captions, "caption", "captions"));
    if (report.listRead && entries == captions)
        list.Problem(tSeverity::Warning, entries == 0 ? "list.txt holds no entries" : "list.txt holds only captions",
                     "the menu's list offers nothing to start");
    report.files.push_back(std::move(list));
}
