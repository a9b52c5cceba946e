// The content checker: `vestibule --check` loads the content folder WH_Data of the current
// directory through the menu's own readers (pictures, sounds, list.txt, the video module), without
// a window, a sound played or the registry, and reports what the menu would do with each file.
#pragma once

#include <string>

#include "app/check/tCheckReport.h"

struct tListRecord;
class tCheckCapture;

// Checks WH_Data below the current directory.
tCheckReport CheckContent();
// Checks and writes the report (plain text, or JSON); returns the exit status (0 or 1).
int RunContentCheck(bool json, std::string& output);

std::string TextReport(const tCheckReport& report);
std::string JsonReport(const tCheckReport& report);

// The parts of the check, in the order the report lists them.
void CheckPictures(tCheckReport& report, tCheckCapture& capture);
void CheckSounds(tCheckReport& report, tCheckCapture& capture);
void CheckVideo(tCheckReport& report, tCheckCapture& capture);
void CheckList(tCheckReport& report, tCheckCapture& capture);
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
