#include <gtest/gtest.h>
#include <vector>

#include "board/rules.h"
#include "board_fixture.h"
#include "game_state.h"
#include "test_support.h"

namespace {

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

}   // namespace
