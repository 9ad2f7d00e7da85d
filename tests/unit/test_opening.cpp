#include <gtest/gtest.h>
#include <vector>

#include "board/opening.h"
#include "board_fixture.h"
#include "game_state.h"
#include "test_support.h"

namespace {

class opening : public ::testing::Test {
 protected:
   void SetUp() override { reset_game_state(); }
};

// Two empty pockets walled off by a column of mines; the flood from the top one stops at its ring.
// clang-format off
const board_text two_pockets = {
   "....*...",
   "....*...",
   ".*..*...",
   "....*...",
   "....*...",
};
// clang-format on

TEST_F(opening, the_flood_opens_its_region_and_ring_over_flags_and_question_marks)
{
   lay_board(two_pockets);
   lay_masks({
       "#F######",
       "##?#####",
       "########",
       "###?####",
       "F#######",
   });
   std::vector<std::vector<int>> before(cols);
   for (int c = 0; c < cols; c++)
      before[c].assign(board_map[c], board_map[c] + rows);
   flood_open(0, 0);

   // Depth first: (0,0) enters (1,0), which enters (2,0); the later walks copy the visit
   // mark of the cells entered before them, and only the last one entered keeps 0.
   EXPECT_EQ(mask_picture(), (board_text{
                                 "vv02####",
                                 "1113####",
                                 "########",
                                 "###?####",
                                 "F#######",
                             }));
   for (int c = 0; c < cols; c++)
      for (int r = 0; r < rows; r++) {
         bool region = r == 0 && c < 3;
         EXPECT_EQ(board_map[c][r], region ? MAP_VISITED : before[c][r]) << c << "," << r;
      }
}

TEST_F(opening, a_region_of_one_shows_blank_with_its_numbers_around)
{
   lay_board({
       "*.*.*",
       ".....",
       "*...*",
       ".....",
       "*.*.*",
   });
   flood_open(2, 2);
   EXPECT_EQ(mask_picture(), (board_text{
                                 "#####",
                                 "#313#",
                                 "#101#",
                                 "#313#",
                                 "#####",
                             }));
   EXPECT_EQ(board_map[2][2], MAP_VISITED);
}

// The deepest flood the custom field allows: in the sanitizer build a large frame would overflow.
TEST_F(opening, the_flood_clears_a_whole_mine_free_field_of_the_largest_size)
{
   lay_board(board_text(35, std::string(50, '.')));
   flood_open(49, 34);
   for (int c = 0; c < cols; c++)
      for (int r = 0; r < rows; r++) {
         ASSERT_EQ(board_map[c][r], MAP_VISITED) << c << "," << r;
         ASSERT_TRUE(board_mask[c][r] == 0 || board_mask[c][r] == MASK_VISITED) << c << "," << r;
      }
}

// Around the chorded 2 at (1,1): mines at (0,0) and (0,2), and one more at (3,1) outside its reach.
const board_text chord_layout = {
    "*...",
    "...*",
    "*...",
};

struct chord_case {
   const char *what;
   board_text masks;
   board_text expected;
   int lost;
};

TEST_F(opening, the_chord_applies_the_first_fitting_rule_to_each_neighbour)
{
   const std::vector<chord_case> cases = {
       {"a wrong flag and a covered mine: both shown, then the whole field",
        {
            "FF##",
            "#2##",
            "####",
        },
        {
            "FX1#",
            "221*",
            "!11#",
        },
        -1},
       {"a wrong flag and a question-marked mine: the game goes on; a question-marked safe cell opens",
        {
            "FF##",
            "#2##",
            "?#?#",
        },
        {
            "FX1#",
            "221#",
            "?11#",
        },
        0},
       {"two covered mines both explode",
        {
            "####",
            "#2##",
            "####",
        },
        {
            "!11#",
            "221*",
            "!11#",
        },
        -1},
       {"correct flags stay; the numbers open and keep the rest covered",
        {
            "F###",
            "#2##",
            "F###",
        },
        {
            "F11#",
            "221#",
            "F11#",
        },
        0},
   };
   for (const chord_case &k : cases) {
      SCOPED_TRACE(k.what);
      reset_game_state();
      lay_board(chord_layout);
      lay_masks(k.masks);
      clock_state = -1;
      chord_open(1, 1);
      EXPECT_EQ(mask_picture(), k.expected);
      EXPECT_EQ(game_lost, k.lost);
      EXPECT_EQ(clock_state, k.lost ? 0 : -1) << "only a loss resets the clock";
   }
}

TEST_F(opening, a_chord_floods_from_an_empty_neighbour_and_its_later_neighbours_stay_open)
{
   lay_board({
       ".....",
       ".....",
       "..*..",
   });
   lay_masks({
       "#####",
       "##1##",
       "##F##",
   });
   // The first neighbour, (1,0), is empty: its flood opens the whole field before the walk
   // reaches (2,0) and (3,0), which then only copy the visit mark. The flood's last cells of
   // each branch, (4,2) and (0,2), keep 0.
   chord_open(2, 1);
   EXPECT_EQ(mask_picture(), (board_text{
                                 "vvvvv",
                                 "v111v",
                                 "01F10",
                             }));
   EXPECT_EQ(game_lost, 0);

   // Question marks on the empty neighbours do not keep the flood from spreading past the chord.
   lay_board({
       "*.....",
       "......",
       "*.....",
   });
   lay_masks({
       "F#?###",
       "#2?###",
       "F#?###",
   });
   chord_open(1, 1);
   board_text seen = mask_picture();
   for (std::string &row : seen)
      for (char &ch : row)
         ch = ch == 'v' ? '0' : ch;
   EXPECT_EQ(seen, (board_text{
                       "F10000",
                       "220000",
                       "F10000",
                   }));
}

TEST_F(opening, the_reveal_shows_mines_and_wrong_flags_and_resets_the_clock)
{
   lay_board({
       "*.*.*",
       ".*.*.",
       ".....",
   });
   lay_masks({
       "?F!#F",
       "#F3#2",
       "##F##",
   });
   clock_state = -1;
   reveal_mines();
   EXPECT_EQ(mask_picture(), (board_text{
                                 "*X!#F",
                                 "#F3*2",
                                 "##X##",
                             }));
   EXPECT_EQ(clock_state, 0);
}

TEST_F(opening, flags_are_counted_and_pressing_touches_covered_cells_only)
{
   lay_board({
       "*..",
       "...",
       "...",
   });
   lay_masks({
       "FF#",
       "X?#",
       "###",
   });
   EXPECT_EQ(count_adjacent_flags(0, 0), 1) << "the cell's own flag does not count, nor 13 or 12";
   lay_masks({
       "#FF",
       "#FF",
       "###",
   });
   EXPECT_EQ(count_adjacent_flags(2, 0), 3) << "a corner has three neighbours";
   EXPECT_EQ(count_adjacent_flags(1, 1), 3) << "nor does the cell's own";

   lay_masks({
       "#F#",
       "?##",
       "1##",
   });
   press_neighbours(0, 0);
   EXPECT_EQ(mask_picture(), (board_text{
                                 "pF#",
                                 "?p#",
                                 "1##",
                             }));
   press_neighbours(2, 2);
   EXPECT_EQ(mask_picture(), (board_text{
                                 "pF#",
                                 "?pp",
                                 "1pp",
                             }));
}

}   // namespace
