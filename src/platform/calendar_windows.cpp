#include "platform/calendar.h"

#include <windows.h>

// From the system's clock: the C library's time() asks after the time zone on every call, and
// under Wine that is two looks at the zone's file, on every pass of the frame pump.
static constexpr unsigned long long TICKS_PER_SECOND = 10000000ULL;        // FILETIME counts 100 ns
static constexpr unsigned long long EPOCH_TICKS = 116444736000000000ULL;   // 1601 to 1970

time_t calendar_second()
{
   FILETIME now;
   GetSystemTimeAsFileTime(&now);
   unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
   return static_cast<time_t>((ticks - EPOCH_TICKS) / TICKS_PER_SECOND);
}
