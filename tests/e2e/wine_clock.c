/* Loaded with LD_PRELOAD into Wine's own process by the end-to-end tests of the Windows program,
 * whose C library is Wine's and out of reach of the game's shim: Wine reads the calendar through
 * clock_gettime(CLOCK_REALTIME...), so the calendar time the Windows program sees is the number
 * in the file MINES_SHIM_TIME_FILE names, read again whenever the file is replaced. Without that
 * variable the clock is the machine's. Wine's timers and waits run on the monotonic clocks, which
 * stay as they are.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include "time_file.h"

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

int clock_gettime(clockid_t clock, struct timespec *out)
{
   static int (*real)(clockid_t, struct timespec *);
   const char *path = getenv("MINES_SHIM_TIME_FILE");
   time_t seconds;
   int pinned = 0;

   if (path && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE)) {
      /* Every thread of Wine's reads the calendar. */
      pthread_mutex_lock(&lock);
      pinned = pinned_seconds(path, &seconds);
      pthread_mutex_unlock(&lock);
   }
   if (pinned) {
      out->tv_sec = seconds;
      out->tv_nsec = 0;
      return 0;
   }
   if (!real) {
      void *symbol = dlsym(RTLD_NEXT, "clock_gettime");
      if (!symbol)
         abort();
      memcpy(&real, &symbol, sizeof symbol);
   }
   return real(clock, out);
}
