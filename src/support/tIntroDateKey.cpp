// Today's date written to the intro video's key.
#include "support/tIntroDateKey.h"

#include "support/tRegistry.h"
#include "toolkit/base/ctime.h"

void WriteIntroDateToday()
{
    tRegistry key;
    key.SetMainKeyName(kIntroKeyName);
    const CTime now = CTime::GetCurrentTime();
    key.WriteDword(kIntroDayValue, static_cast<DWORD>(now.GetDay()));
    key.WriteDword(kIntroMonthValue, static_cast<DWORD>(now.GetMonth()));
    key.WriteDword(kIntroYearValue, static_cast<DWORD>(now.GetYear()));
}
