// Where the date the intro video was last shown is kept: a key below HKEY_LOCAL_MACHINE holding the
// day, month and year as three DWORD values. The main window reads and writes them; tests set them.
#pragma once

inline constexpr const char* kIntroKeyName = "Software\\Moonweir\\IntroAnim\\1.00.000";
inline constexpr const char* kIntroDayValue = "last_day";
inline constexpr const char* kIntroMonthValue = "last_month";
inline constexpr const char* kIntroYearValue = "last_year";

// Stores today's date as the day the intro video was shown (the menu does so as the video starts;
// the content check's pictures and a benchmark do so to begin at the intro picture).
void WriteIntroDateToday();
