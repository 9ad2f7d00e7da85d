#include "platform/wake.h"

#include <allegro.h>
#include <winalleg.h>

// The system's own lock and condition: the C++ library's, through its POSIX threads layer, would
// make each wait and each signal a call into the kernel's objects, and under Wine a round trip
// to the Wine server, about a hundred a second while the game idles.
static SRWLOCK wake_lock = SRWLOCK_INIT;
static CONDITION_VARIABLE woken = CONDITION_VARIABLE_INIT;

void lock_wake() { AcquireSRWLockExclusive(&wake_lock); }
void unlock_wake() { ReleaseSRWLockExclusive(&wake_lock); }
void signal_wake() { WakeConditionVariable(&woken); }

int wait_for_wake(const int *pending, int ms)
{
   const ULONGLONG end = GetTickCount64() + ms;
   while (*pending == 0) {
      ULONGLONG now = GetTickCount64();
      if (now >= end)
         return -1;
      SleepConditionVariableSRW(&woken, &wake_lock, static_cast<DWORD>(end - now), 0);
   }
   return 0;
}
