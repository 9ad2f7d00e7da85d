/*
 * Registers numbered clean-ups in a child process and checks, by its exit status and stderr, that
 * eight run last first and that a ninth ends the program with status 1 before a clean-up has
 * printed.
 */
#include <cstdio>
#include <gtest/gtest.h>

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

}   // namespace
