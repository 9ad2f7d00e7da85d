#include <gtest/gtest.h>
#include <vector>

#include "board/rules.h"
#include "board_fixture.h"
#include "game_state.h"
#include "platform/headless.h"
#include "test_support.h"

namespace {

constexpr time_t EVEN_SECOND = 1700000000;

class rules : public ::testing::Test {
 protected:
   void SetUp() override { reset_game_state(); }
};

struct verdict_case {
   const char *what;
   board_text masks;
   int lost, won_before;
   int verdict, won_after;
};

// The judgement alone, with nothing drawn: a win is told apart from one an earlier repaint saw.
TEST_F(rules, a_field_is_judged_won_once_every_safe_cell_is_open_and_no_mine_exploded)
{
   const std::vector<verdict_case> cases = {
       {"every safe cell open: the win is new", {"#21", "2F1"}, 0, 0, FIELD_WON_NOW, -1},
       {"the same field at a later repaint", {"#21", "2F1"}, 0, -1, FIELD_WON, -1},
       {"a safe cell pressed is not open", {"#2p", "2F1"}, 0, 0, FIELD_IN_PLAY, 0},
       {"a safe cell flagged is not open", {"#2F", "2#1"}, 0, 0, FIELD_IN_PLAY, 0},
       {"a lost game never wins", {"!21", "2*1"}, -1, 0, FIELD_IN_PLAY, 0},
   };
   for (const verdict_case &k : cases) {
      SCOPED_TRACE(k.what);
      lay_board({"*..", ".*."});
      lay_masks(k.masks);
      game_lost = k.lost;
      game_won = k.won_before;
      EXPECT_EQ(judge_field(), k.verdict);
      EXPECT_EQ(game_won, k.won_after);
   }
}

TEST_F(rules, the_clock_counts_changes_of_the_calendar_second_while_running)
{
   struct pass {
      time_t now;
      int state;   // clock_state for this pass
      int won;
      int expected;
   };
   const std::vector<pass> passes = {
       {EVEN_SECOND + 1, 0, 0, 0},   // reset: held at 0, the parity taken again on every pass
       {EVEN_SECOND + 2, 0, 0, 0},   {EVEN_SECOND + 2, -1, 0, 0},   // started within a second: nothing yet
       {EVEN_SECOND + 3, -1, 0, 1},  {EVEN_SECOND + 3, -1, 0, 1},  {EVEN_SECOND + 4, -1, 0, 2},
       {EVEN_SECOND + 6, -1, 0, 2},   // a pump paused for two seconds loses them
       {EVEN_SECOND + 7, -1, 0, 3},  {EVEN_SECOND + 8, -1, -1, 3},   // won: stopped, and it keeps its time
       {EVEN_SECOND + 9, -1, -1, 3}, {EVEN_SECOND + 9, 0, 0, 0},     // lost: the reveal resets it
   };
   elapsed_seconds = 55;
   for (size_t i = 0; i < passes.size(); i++) {
      pin_calendar_second(passes[i].now);
      clock_state = passes[i].state;
      game_won = passes[i].won;
      count_clock();
      EXPECT_EQ(elapsed_seconds, passes[i].expected) << "pass " << i;
   }
}

}   // namespace
