/* The calendar time a test pins through a file, for each preload that pins it: the number in the
 * file, read again whenever the test replaces the file. */
#pragma once

#include <stdio.h>
#include <sys/stat.h>
#include <time.h>

/* Stores the file's number in *seconds (0 before it ever held one); non-zero once it has held one. */
static int pinned_seconds(const char *path, time_t *seconds)
{
   static struct stat last;
   static time_t value;
   static int have_value;
   struct stat now;

   /* The test replaces the file by renaming a new one over it, so a new inode means a new time. */
   if (stat(path, &now) == 0 &&
       (!have_value || now.st_ino != last.st_ino || now.st_mtim.tv_sec != last.st_mtim.tv_sec ||
        now.st_mtim.tv_nsec != last.st_mtim.tv_nsec || now.st_size != last.st_size)) {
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
   return have_value;
}
