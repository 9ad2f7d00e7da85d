/* Loaded with LD_PRELOAD into the game by the end-to-end tests, to arrange what a real machine
 * cannot be made to do on demand. Each behaviour is off unless its variable is set:
 *   MINES_SHIM_REFUSE_MODE=WxH[,WxH...]  set_gfx_mode fails for these sizes
 *   MINES_SHIM_REFUSE_AGAIN=WxH          set_gfx_mode sets this size once, then fails for it
 *   MINES_SHIM_FAIL_BITMAP=WxH           the game's own create_bitmap of this size returns NULL
 *   MINES_SHIM_TIME_FILE=path            time() returns the number in that file, read again
 *                                        whenever the file is replaced
 *   MINES_SHIM_LOG=path                  every set_gfx_mode call and its result is appended there
 *                                        (the rig's stand-in for xmessage appends its messages too,
 *                                        so a test sees their order)
 */
#define _GNU_SOURCE
#include <allegro.h>
#include <dlfcn.h>
#include <link.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include "time_file.h"

#define SHIM_REFUSAL_TEXT "Mode refused by the test shim"

/* Stores the next definition of "name" in *slot (a function pointer: ISO C has no cast for it). */
static void find_next(const char *name, void *slot)
{
   void *symbol = dlsym(RTLD_NEXT, name);
   if (!symbol) {
      fprintf(stderr, "shim: no %s to forward to\n", name);
      abort();
   }
   memcpy(slot, &symbol, sizeof symbol);
}

/* Is "size" (WxH) one of the comma-separated sizes in the variable? */
static int size_listed(const char *variable, int w, int h)
{
   const char *list = getenv(variable);
   char wanted[32];

   if (!list)
      return 0;
   snprintf(wanted, sizeof wanted, "%dx%d", w, h);
   size_t len = strlen(wanted);
   for (const char *p = list; *p;) {
      const char *end = strchr(p, ',');
      size_t item = end ? (size_t)(end - p) : strlen(p);
      if (item == len && strncmp(p, wanted, len) == 0)
         return 1;
      if (!end)
         break;
      p = end + 1;
   }
   return 0;
}

static void log_mode(int card, int w, int h, int result)
{
   const char *path = getenv("MINES_SHIM_LOG");
   FILE *f = path ? fopen(path, "a") : NULL;

   if (!f)
      return;
   if (card == GFX_TEXT)
      fprintf(f, "set_gfx_mode text -> %d\n", result);
   else
      fprintf(f, "set_gfx_mode %dx%d -> %d\n", w, h, result);
   fclose(f);
}

int set_gfx_mode(int card, int w, int h, int v_w, int v_h)
{
   static int (*real)(int, int, int, int, int);
   static int sets_of_again_size = 0;
   int result;

   if (!real)
      find_next("set_gfx_mode", &real);

   if (card != GFX_TEXT && (size_listed("MINES_SHIM_REFUSE_MODE", w, h) ||
                            (size_listed("MINES_SHIM_REFUSE_AGAIN", w, h) && sets_of_again_size++ > 0))) {
      /* Looked up only now: the shim links no Allegro, so it also loads into other programs. */
      char *error_text = dlsym(RTLD_DEFAULT, "allegro_error");
      if (error_text)
         snprintf(error_text, ALLEGRO_ERROR_SIZE, "%s", SHIM_REFUSAL_TEXT);
      result = -1;
   }
   else {
      result = real(card, w, h, v_w, v_h);
   }
   log_mode(card, w, h, result);
   return result;
}

struct address_query {
   ElfW(Addr) address;
   int in_main_program;
};

static int find_object(struct dl_phdr_info *info, size_t size, void *data)
{
   struct address_query *query = data;
   (void)size;

   for (int i = 0; i < info->dlpi_phnum; i++) {
      const ElfW(Phdr) *segment = &info->dlpi_phdr[i];
      ElfW(Addr) start = info->dlpi_addr + segment->p_vaddr;
      if (segment->p_type == PT_LOAD && query->address >= start &&
          query->address < start + segment->p_memsz) {
         /* The main program is the object without a name. */
         query->in_main_program = info->dlpi_name == NULL || info->dlpi_name[0] == '\0';
         return 1;
      }
   }
   return 0;
}

/* Allegro makes bitmaps of its own (the screen, the pointer); only the game's calls may fail. */
static int called_from_main_program(void *return_address)
{
   struct address_query query = {(ElfW(Addr))return_address, 0};
   dl_iterate_phdr(find_object, &query);
   return query.in_main_program;
}

BITMAP *create_bitmap(int width, int height)
{
   static BITMAP *(*real)(int, int);
   if (!real)
      find_next("create_bitmap", &real);

   if (size_listed("MINES_SHIM_FAIL_BITMAP", width, height) &&
       called_from_main_program(__builtin_return_address(0)))
      return NULL;
   return real(width, height);
}

time_t time(time_t *out)
{
   static time_t (*real)(time_t *);
   const char *path = getenv("MINES_SHIM_TIME_FILE");
   time_t now;

   if (path) {
      pinned_seconds(path, &now);
   }
   else {
      if (!real)
         find_next("time", &real);
      now = real(NULL);
   }
   if (out)
      *out = now;
   return now;
}
