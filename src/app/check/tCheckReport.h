// What the content checker found: each file the menu uses with its facts and problems, the title
// settings, the counts of list.txt and, when kept, its entries. The text and JSON reports are written
// from this and from each entry as it is checked.
#pragma once

#include <array>
#include <string>
#include <vector>

// Error: something the menu does would fail (a picture not shown, a sound not heard, an entry that
// starts nothing); the check ends with status 1. Warning: the menu runs, but not as the author
// probably meant. Note: worth knowing, nothing to mend.
enum class tSeverity { Note, Warning, Error };

struct tCheckProblem {
    tSeverity severity = tSeverity::Error;
    std::string problem; // what is wrong, in the author's terms
    std::string menu;    // what the menu does about it
    std::string fix;     // how to mend it with a common tool; empty when no tool does
};

inline void AddProblem(std::vector<tCheckProblem>& problems, tSeverity severity, std::string problem, std::string menu,
                       std::string fix = "")
{
    problems.push_back({severity, std::move(problem), std::move(menu), std::move(fix)});
}

// One fact about a file: a name and its value, as text and, where it is one, as a number.
struct tCheckFact {
    std::string key;
    std::string text;
    bool isNumber = false;
    double number = 0.0;
};

struct tCheckedFile {
    std::string name; // as the menu opens it: "WH_Data\anim.bmp"
    std::string use;  // what the menu uses it for
    bool found = false;
    std::string foundAs; // the path found, relative to the checked folder ("WH_Data/ANIM.BMP")
    bool caseDiffers = false;
    bool read = false; // the menu's reader took it
    std::vector<tCheckFact> facts;
    std::vector<tCheckProblem> problems;

    void Fact(std::string key, std::string text) { facts.push_back({std::move(key), std::move(text)}); }
    void Fact(std::string key, double number, std::string text)
    {
        facts.push_back({std::move(key), std::move(text), true, number});
    }
    void Problem(tSeverity severity, std::string problem, std::string menu, std::string fix = "")
    {
        AddProblem(problems, severity, std::move(problem), std::move(menu), std::move(fix));
    }
};

struct tCheckedTitle {
    std::string title;
    int fontSize = 24;
    long red = 0, green = 0, blue = 255;               // as written
    int shownRed = 0, shownGreen = 0, shownBlue = 255; // after the low-8-bit rule
    std::vector<tCheckProblem> problems;
};

// One record of list.txt that makes an entry of the menu's list.
struct tCheckedEntry {
    int record = 0; // 1 for the file's first record
    std::string name;
    bool caption = false; // no Program: shown, never selected
    bool startAfterClose = false;
    bool runButton = false; // Run shown while selected; else Install
    std::string commandLine;
    // The program the command line names, as the menu would start it.
    bool programFound = false;
    std::string programPath;
    std::string programKind; // "native program", "script", "Windows program (wine)", ...
    std::vector<std::string> arguments;
    std::vector<tCheckProblem> problems;
};

// Findings about single records of list.txt (a field cut, a run-on field, an empty Name) listed at
// most: past them the report says how many more there are, and they count in its totals. So a
// hostile list makes a report of bounded size about its records.
inline constexpr int kListedRecordFindings = 1000;

// Problems by severity (indexed by tSeverity).
using tProblemTally = std::array<int, 3>;

void TallyProblems(tProblemTally& tally, const std::vector<tCheckProblem>& problems);

struct tCheckReport {
    std::string folder; // the folder checked (the one holding WH_Data), as an absolute path
    std::vector<tCheckedFile> files;
    bool listRead = false;
    tCheckedTitle title;
    // The entries, only when the check was asked to keep them (the pictures need them). Otherwise
    // none is held: each goes to the report as it is checked, so a list of any length needs one
    // entry at a time.
    std::vector<tCheckedEntry> entries;
    std::vector<int> skippedRecords; // records with an empty Name: no entry (at most kListRecordLimit)
    int recordCount = 0;
    int entryCount = 0;
    int captionCount = 0;
    tProblemTally entryProblems{};    // the entries' problems, counted as they were checked
    tProblemTally unlistedFindings{}; // findings about records past kListedRecordFindings

    int Count(tSeverity severity) const;
    // 0 when the menu would run without an error, 1 when something would fail.
    int ExitStatus() const { return Count(tSeverity::Error) > 0 ? 1 : 0; }
};

const char* SeverityName(tSeverity severity);
