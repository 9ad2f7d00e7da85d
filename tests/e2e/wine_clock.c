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

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

/* The seconds in the file, kept from its last reading while the same file stays in place. */
static int pinned_seconds(const char *path, time_t *seconds)
{
   static struct stat last;
   static time_t value;
   static int have_value;
   struct stat now;

   pthread_mutex_lock(&lock);
   /* The test replaces the file by renaming a new one over it, so a new inode means a new time. */
   if (stat(path, &now) == 0 &&
       (!have_value || now.st_ino != last.st_ino || now.st_mtim.tv_nsec != last.st_mtim.tv_nsec)) {
      FILE *f = fopen(path, "r");
      long long read_value;
      if (f) {
         if (fscanf(f, "%lld", &read_value) == 1) {
            value = (time_t)read_value;
            have_value = 1;
            last = now;
         }
         fclose(f);
      }
   }
   *seconds = value;
   pthread_mutex_unlock(&lock);
   return have_value;
}

int clock_gettime(clockid_t clock, struct timespec *out)
{
   static int (*real)(clockid_t, struct timespec *);
   const char *path = getenv("MINES_SHIM_TIME_FILE");
   time_t seconds;

   if (path && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE) &&
       pinned_seconds(path, &seconds)) {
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
