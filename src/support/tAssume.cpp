/*
 * Turns a failed ASSUME check into one error-log line, also echoed to the debug output.
 */
#include "support/tAssume.h"

#include "support/tErrorLog.h"

namespace support_detail {

void ReportFailedAssumption(const char* expression, const char* file, int line)
{
    tErrorLog::LogPrintf("Assumption '%s' failed in file '%s' line %d\n", expression, file, line);
}

} // namespace support_detail
