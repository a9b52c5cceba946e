// Today's date written to the intro video's key, and the one report when that key cannot be kept.
#include "support/tIntroDateKey.h"

#include <atomic>

#include "support/tErrorLog.h"
#include "support/tRegistry.h"
#include "toolkit/base/ctime.h"
#include "toolkit/system/registry.h"

// Each WriteDword opens and closes the key by itself, so all three values are tried even when an
// earlier one fails.
bool WriteIntroDateToday()
{
    tRegistry key;
    key.SetMainKeyName(kIntroKeyName);
    // The clock is read once, so day, month and year all come from the same moment.
    const CTime now = CTime::GetCurrentTime();
    const BOOL day = key.WriteDword(kIntroDayValue, static_cast<DWORD>(now.GetDay()));
    const BOOL month = key.WriteDword(kIntroMonthValue, static_cast<DWORD>(now.GetMonth()));
    const BOOL year = key.WriteDword(kIntroYearValue, static_cast<DWORD>(now.GetYear()));
    return day && month && year;
}

bool CanOpenIntroDateKey()
{
    tRegistry key;
    key.SetMainKeyName(kIntroKeyName);
    return key.Open() != FALSE;
}

void ReportIntroDateNotKept()
{
    // exchange sets the flag and returns its old value, so only the first caller, even among
    // threads, writes the report.
    static std::atomic<bool> reported{false};
    if (reported.exchange(true))
        return;
    tErrorLog::LogPrintf("The settings file %s cannot be opened or written: the intro video will play at every start\n",
                         toolkit::registry::DatabasePath().c_str());
}
