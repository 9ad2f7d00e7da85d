#include "platform/system.h"

#include <allegro.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

struct clean_up {
   void (*func)();
   int run_on_error;
};

static constexpr int MOST_CLEAN_UPS = 8;
static clean_up clean_ups[MOST_CLEAN_UPS];
static int clean_up_count = 0;

// Room for a path and Allegro's error text.
static constexpr int MESSAGE_BYTES = 2048;

void at_exit(void (*func)(), int run_on_error)
{
   // Every registration is made at start-up, so a table too small shows the first time it runs.
   if (clean_up_count == MOST_CLEAN_UPS)
      fatal_error(EXIT_FAILURE, TO_ERROR_STREAM, "More than %d clean-ups registered\n", MOST_CLEAN_UPS);
   clean_ups[clean_up_count++] = {func, run_on_error};
}

// Each runs once, even if it ends the program itself on the way.
static void run_clean_ups(int on_error)
{
   while (clean_up_count > 0) {
      const clean_up &c = clean_ups[--clean_up_count];
      if (!on_error || c.run_on_error)
         c.func();
   }
}

void end_program(int status)
{
   run_clean_ups(0);
   exit(status);
}

void fatal_error(int status, fatal_channel channel, const char *format, ...)
{
   run_clean_ups(-1);
   // Allegro's error text, an argument here, is read only after the switch, as it stands then.
   if (channel == TO_TEXT_SCREEN)
      set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);

   char message[MESSAGE_BYTES];
   va_list args;
   va_start(args, format);
   // clang-tidy 14 takes the list for unset in a [[noreturn]] function; va_start has just set it.
   vsnprintf(message, sizeof message, format, args);   // NOLINT(clang-analyzer-valist.Uninitialized)
   va_end(args);
   // Allegro's message needs a program of the desktop's to show it, which a menu start may lack.
   fputs(message, stderr);
   if (channel != TO_ERROR_STREAM)
      allegro_message("%s", message);
   exit(status);
}
