#include "platform/system.h"

#include <allegro.h>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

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

// One end at a time: the display can go while another thread ends the program.
static std::atomic<int> end_begun{0};
// Written by the thread that raised end_begun; only that thread can find its own id there.
static std::thread::id ending_thread;
static int end_status = 0;
static std::atomic<int> display_gone{0};
// Held while a clean-up is taken from the table, and while one that runs on an error runs: those
// need no display and end soon. Recursive, as a clean-up may end the program itself.
static std::recursive_mutex table_lock;

// How long an end may talk to a display that is gone before another thread cuts it short.
static constexpr auto DISPLAY_GRACE = std::chrono::milliseconds(200);
static constexpr auto WATCH_STEP = std::chrono::milliseconds(5);

// Each runs once, even if it ends the program itself on the way.
static void run_clean_ups(int on_error)
{
   for (;;) {
      std::unique_lock<std::recursive_mutex> held(table_lock);
      if (clean_up_count == 0)
         return;
      const clean_up c = clean_ups[--clean_up_count];
      if (c.run_on_error) {
         c.func();
         continue;
      }
      if (on_error || display_gone)
         continue;
      // It may wait for ever for a display that goes meanwhile.
      held.unlock();
      c.func();
   }
}

[[noreturn]] static void end_at_once(int status)
{
   fflush(nullptr);
   std::_Exit(status);
}

// Returns on the thread that begins the end, and again on it if a clean-up ends the program; any
// other thread waits here while the end goes on.
static void begin_end(int status)
{
   int none = 0;
   if (end_begun.compare_exchange_strong(none, -1)) {
      ending_thread = std::this_thread::get_id();
      end_status = status;
      return;
   }
   if (ending_thread == std::this_thread::get_id())
      return;
   for (;;)
      std::this_thread::sleep_for(WATCH_STEP);
}

void end_program(int status)
{
   begin_end(status);
   run_clean_ups(0);
   if (display_gone)
      end_at_once(status);
   exit(status);
}

void lose_display() { display_gone = -1; }

void end_without_display()
{
   display_gone = -1;
   int none = 0;
   if (!end_begun.compare_exchange_strong(none, -1) && ending_thread != std::this_thread::get_id())
      // The end under way ends the program unless it waits for the display; then what it has not
      // run yet is run here.
      std::this_thread::sleep_for(DISPLAY_GRACE);
   run_clean_ups(-1);
   end_at_once(end_status);
}

void fatal_error(int status, fatal_channel channel, const char *format, ...)
{
   begin_end(status);
   run_clean_ups(-1);
   if (display_gone)
      channel = TO_ERROR_STREAM;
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
   if (display_gone)
      end_at_once(status);
   exit(status);
}
