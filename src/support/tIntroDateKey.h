// Where the date the intro video was last shown is kept: a key below HKEY_LOCAL_MACHINE holding the
// day, month and year as three DWORD values. The main window reads and writes them; tests set them.
#pragma once

inline constexpr const char* kIntroKeyName = "Software\\Moonweir\\IntroAnim\\1.00.000";
inline constexpr const char* kIntroDayValue = "last_day";
inline constexpr const char* kIntroMonthValue = "last_month";
inline constexpr const char* kIntroYearValue = "last_year";

// Stores today's date as the day the intro video was shown (the menu does so as the video starts;
// the content check's pictures and a benchmark do so to begin at the intro picture). False when a
// value could not be stored.
bool WriteIntroDateToday();

// Whether the key can be opened (made when missing). When not, the menu says so with
// ReportIntroDateNotKept.
bool CanOpenIntroDateKey();

// Says that the date cannot be kept, and where, once per run (on the debug output and in the error
// log), whatever the calls: without it the intro video plays at every start and nothing tells why.
void ReportIntroDateNotKept();
