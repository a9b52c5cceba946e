// The content checker: `vestibule --check` loads the content folder WH_Data of the current
// directory through the menu's own readers (pictures, sounds, list.txt, the video module), without
// a window, a sound played or the registry, and reports what the menu would do with each file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/check/tCheckReport.h"

struct tListRecord;
class tCheckCapture;

// Where a report goes, piece by piece, as it is written.
using tReportSink = std::function<void(std::string_view text)>;

// Checks WH_Data below the current directory. Without keepEntries the report holds no entry: its
// writers check each one again as they write it (tCheckReport::ForEachEntry), so the memory the
// check needs does not grow with the list.
tCheckReport CheckContent(bool keepEntries = false);
// Checks and writes the report (plain text, or JSON) to `out` as it is made; returns the exit
// status (0 or 1).
int RunContentCheck(bool json, const tReportSink& out);
// The same into a string, for a report known to be small.
int RunContentCheck(bool json, std::string& output);

// Write a report piece by piece. False when the entries written are not those the report's counts
// were made from (see ForEachEntry); the report then says so at its end.
bool WriteTextReport(const tCheckReport& report, const tReportSink& out);
bool WriteJsonReport(const tCheckReport& report, const tReportSink& out);
// Either of them; returns the exit status: the report's, or 1 when its entries changed meanwhile.
int WriteReport(const tCheckReport& report, bool json, const tReportSink& out);

// The parts of the check, in the order the report lists them.
void CheckPictures(tCheckReport& report, tCheckCapture& capture);
void CheckSounds(tCheckReport& report, tCheckCapture& capture);
void CheckVideo(tCheckReport& report, tCheckCapture& capture);
void CheckList(tCheckReport& report, tCheckCapture& capture, bool keepEntries);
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
