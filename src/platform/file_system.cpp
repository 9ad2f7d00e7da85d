#include "platform/file_system.h"

#include <cerrno>
#include <cstring>

#include "platform/file_system_steps.h"

int copy_path(char *to, const char *from, int size)
{
   if (static_cast<int>(strlen(from)) >= size)
      return 0;
   strcpy(to, from);
   return -1;
}

int failed(file_replacement *replacement, int error)
{
   replacement->error = error;
   return 0;
}

// The first failure of a step is the one kept.
static int step(file_replacement *replacement, int succeeded)
{
   if (!succeeded && replacement->error == 0)
      replacement->error = errno != 0 ? errno : EIO;
   return succeeded ? -1 : 0;
}

int finish_replacement(file_replacement *replacement, int written)
{
   FILE *f = replacement->file;
   int in_place = replacement->temporary[0] == '\0' ? -1 : 0;

   int whole = step(replacement, written) && step(replacement, fflush(f) == 0);
   // Rewritten in place, the file keeps none of the old content past the new.
   if (in_place)
      whole = whole && step(replacement, cut_where_written(f));
   // On the disk before it replaces the old one, so a crash never leaves an empty file there.
   whole = whole && step(replacement, flush_to_disk(f));
   whole = step(replacement, fclose(f) == 0) && whole;

   if (!in_place && (!whole || !step(replacement, put_in_place(replacement)))) {
      remove_temporary(replacement);
      whole = 0;
   }
   return whole ? -1 : 0;
}
