// The content checker: `vestibule --check` loads the content folder WH_Data of the current
// directory through the menu's own readers (pictures, sounds, list.txt, the video module), without
// a window, a sound played or the registry, and reports what the menu would do with each file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/check/tCheckReport.h"

struct tListRecord;
class tCheckCapture;

// Where a report goes, piece by piece, as it is written.
using tReportSink = std::function<void(std::string_view text)>;

// Writes a report as the check makes it, in one pass over list.txt: first what is known before its
// records are read (the pictures, the video, the sounds, the title), then each entry as it is
// checked, then what only the whole list tells (list.txt's own part, the counts) and the totals.
class tReportWriter {
public:
    virtual ~tReportWriter() = default;
    virtual void Start(const tCheckReport& report) = 0;
    virtual void Entry(const tCheckedEntry& entry) = 0;
    virtual void Finish(const tCheckReport& report) = 0;
};

// The report for a person, and the same facts as one JSON object for scripts.
std::unique_ptr<tReportWriter> MakeTextReport(const tReportSink& out);
std::unique_ptr<tReportWriter> MakeJsonReport(const tReportSink& out);

// Checks WH_Data below the current directory, writing the report as it goes. The report returned
// holds the entries only with keepEntries (the pictures need them): otherwise each is dropped once
// written, so the memory the check needs does not grow with the list.
tCheckReport CheckContent(tReportWriter& writer, bool keepEntries = false);
// Checks and writes the report (plain text, or JSON) to `out`; returns the exit status (0 or 1).
int RunContentCheck(bool json, const tReportSink& out);
// The same into a string, for a report known to be small.
int RunContentCheck(bool json, std::string& output);

// The parts of the check, in the order the report lists them.
void CheckPictures(tCheckReport& report, tCheckCapture& capture);
void CheckSounds(tCheckReport& report, tCheckCapture& capture);
void CheckVideo(tCheckReport& report, tCheckCapture& capture);
// The title, then each record of list.txt: writer.Start is called once the title is checked, each
// entry goes to writer.Entry as it is checked, and list.txt's own part joins the report's files.
void CheckList(tCheckReport& report, tCheckCapture& capture, tReportWriter& writer, bool keepEntries);
tCheckedEntry CheckEntry(int recordNumber, const tListRecord& record);

// Looks a content file up as the menu's file layer does (each component without regard to case)
// and starts its part of the report: found or not, under which name.
tCheckedFile LookUpContentFile(const char* name, const char* use);
// A path as a shell command line needs it (quoted when it holds anything but safe characters).
std::string ShellWord(const std::string& path);
// "1 colour", "3 colours".
std::string Counted(long long count, const char* one, const char* many);
// What became of a file, as the reports word it ("found as WH_Data/Intro.BMP, read"), and its facts'
// texts joined ("640 x 480 pixels, 8 bits per pixel"); the text report and the page both show them.
std::string FileState(const tCheckedFile& f);
std::string FileFacts(const tCheckedFile& f);
