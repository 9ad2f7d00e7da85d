#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

#include "platform/system.h"

namespace {

// Prints to stderr because EXPECT_EXIT matches its pattern against that stream.
template <int n> void note() { fprintf(stderr, "%d", n); }

void (*const clean_ups[])() = {note<1>, note<2>, note<3>, note<4>, note<5>,
                               note<6>, note<7>, note<8>, note<9>};

// Each case runs in a child process, so the table starts empty every time.
TEST(clean_ups, every_one_registered_runs_at_the_end_or_the_program_stops_where_one_would_be_lost)
{
   struct registration_case {
      int count, status;
      const char *output;
   } cases[] = {
       {8, 3, "^87654321$"},
       {9, 1, "^More than 8 clean-ups registered\n$"},
   };
   for (const registration_case &t : cases) {
      SCOPED_TRACE(t.count);
      EXPECT_EXIT(
          {
             for (int i = 0; i < t.count; i++)
                at_exit(clean_ups[i], 0);
             end_program(t.status);
          },
          testing::ExitedWithCode(t.status), t.output);
   }
}

// Allegro's own exit handler talks to the display, and would wait for a display that is gone.
void exit_handler() { fputs("exit handler", stderr); }

std::atomic<int> waiting{0};

// A clean-up that talks to a display that is gone waits for ever.
void waits_for_the_display()
{
   waiting = -1;
   for (;;)
      std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Each case in a child process: at_exit(note<2>, 0) stands for the shutdown, which needs the display,
// at_exit(note<1>, -1) for the save.
TEST(clean_ups, once_the_display_is_gone_only_those_for_an_error_run_and_no_exit_handler)
{
   struct lost_case {
      const char *how;
      void (*end)();
      int status;
   } cases[] = {
       {"lost, then the program's own end",
        [] {
           lose_display();
           end_program(4);
        },
        4},
       {"lost on the thread that meets it", [] { end_without_display(); }, 0},
       {"an end waiting for the display before its save when another thread meets the loss",
        [] {
           at_exit(waits_for_the_display, 0);
           std::thread ending([] { end_program(5); });
           while (!waiting)
              std::this_thread::yield();
           end_without_display();
        },
        5},
   };
   for (const lost_case &t : cases) {
      SCOPED_TRACE(t.how);
      EXPECT_EXIT(
          {
             atexit(exit_handler);
             at_exit(note<2>, 0);
             at_exit(note<1>, -1);
             t.end();
          },
          testing::ExitedWithCode(t.status), "^1$");
   }
}

}   // namespace
