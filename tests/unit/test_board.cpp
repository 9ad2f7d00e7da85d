#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "board/board.h"
#include "board_fixture.h"
#include "game_state.h"
#include "platform/headless.h"
#include "test_support.h"

namespace {

constexpr time_t SOME_SECOND = 1700000000;

class board : public ::testing::Test {
 protected:
   // Shape, grids and pinned time are globals, so each test has to start from a reset.
   void SetUp() override { reset_game_state(); }
};

// The walk is the eight offsets, each once, turning clockwise on screen from the upper left.
TEST_F(board, neighbours_go_clockwise_from_the_upper_left)
{
   EXPECT_EQ(neighbour_dc[0], -1);
   EXPECT_EQ(neighbour_dr[0], -1);
   const double full_turn = 2 * std::acos(-1.0);
   // Below any real turn, so that the first offset, with a turn of 0, passes the strict
   // comparison.
   double last_turn = -1;
   for (int i = 0; i < NEIGHBOURS; i++) {
      ASSERT_TRUE(neighbour_dc[i] != 0 || neighbour_dr[i] != 0);
      ASSERT_LE(std::abs(neighbour_dc[i]), 1);
      ASSERT_LE(std::abs(neighbour_dr[i]), 1);
      // y grows downwards, so a growing atan2 angle turns clockwise on screen.
      double turn = std::atan2(neighbour_dr[i], neighbour_dc[i]) - std::atan2(-1.0, -1.0);
      if (turn < 0)
         turn += full_turn;
      EXPECT_GT(turn, last_turn) << "offset " << i;
      last_turn = turn;
   }
}

TEST_F(board, a_cell_counts_the_mines_among_its_in_field_neighbours_only)
{
   struct probe {
      int column, row, neighbours;
   };
   // Every other cell is a mine, so the count is the number of neighbours inside the field.
   const std::vector<probe> probes = {
       {0, 0, 3}, {4, 0, 3}, {0, 3, 3}, {4, 3, 3},   // corners
       {2, 0, 5}, {0, 1, 5}, {4, 2, 5}, {3, 3, 5},   // edges
       {1, 1, 8}, {3, 2, 8},                         // inner
   };
   for (const probe &p : probes) {
      board_text layout(4, std::string(5, '*'));
      // The probed cell itself is cleared. The layout is indexed by row first, while the board's
      // grids take the column first.
      layout[p.row][p.column] = '.';
      lay_board(layout);
      EXPECT_EQ(count_adjacent_mines(p.column, p.row), p.neighbours) << p.column << "," << p.row;
   }

   lay_board({
       "*....",
       ".....",
       "...*.",
       ".....",
   });
   EXPECT_EQ(count_adjacent_mines(1, 1), 1);
   EXPECT_EQ(count_adjacent_mines(2, 2), 1);
   EXPECT_EQ(count_adjacent_mines(4, 3), 1);
   EXPECT_EQ(count_adjacent_mines(1, 3), 0);
}

// Mines, counts and covers after create_board, checked against an independent count.
void expect_fresh_board(int mines)
{
   int placed = 0;
   for (int c = 0; c < cols; c++)
      for (int r = 0; r < rows; r++) {
         ASSERT_EQ(board_mask[c][r], MASK_COVERED) << c << "," << r;
         if (board_map[c][r] == MAP_MINE) {
            placed++;
            continue;
         }
         // The loops also pass over the cell itself, which adds nothing because mines were skipped
         // above. in_field is asked before the grid is read, so border cells do not reach outside
         // it.
         int around = 0;
         for (int dc = -1; dc <= 1; dc++)
            for (int dr = -1; dr <= 1; dr++)
               if (in_field(c + dc, r + dr) && board_map[c + dc][r + dr] == MAP_MINE)
                  around++;
         ASSERT_EQ(board_map[c][r], around) << c << "," << r;
      }
   EXPECT_EQ(placed, mines);
}

TEST_F(board, a_new_board_has_its_mines_its_counts_and_every_cell_covered)
{
   struct shape {
      int cols, rows, mines;
   };
   const std::vector<shape> shapes = {{8, 8, 10}, {16, 16, 40}, {30, 16, 99}, {7, 7, 48}, {50, 35, 1}};
   pin_calendar_second(SOME_SECOND);
   for (const shape &s : shapes) {
      cols = s.cols;
      rows = s.rows;
      mine_total = s.mines;
      create_board();
      SCOPED_TRACE(testing::Message() << s.cols << "x" << s.rows);
      expect_fresh_board(s.mines);
   }
}

TEST_F(board, the_same_second_gives_the_same_board_and_the_next_second_another)
{
   auto snapshot = [] {
      std::vector<int> cells;
      for (int c = 0; c < cols; c++)
         for (int r = 0; r < rows; r++)
            cells.push_back(board_map[c][r]);
      return cells;
   };
   cols = 30;
   rows = 16;
   mine_total = 99;
   pin_calendar_second(SOME_SECOND);
   create_board();
   std::vector<int> first = snapshot();
   board_mask[3][4] = MASK_FLAG;
   create_board();
   EXPECT_EQ(snapshot(), first);
   EXPECT_EQ(board_mask[3][4], MASK_COVERED) << "nothing of the last game carries over";

   pin_calendar_second(SOME_SECOND + 1);
   create_board();
   EXPECT_NE(snapshot(), first);
}

// The board of a second is the standard generator seeded with it, two draws a try, column first.
TEST_F(board, a_pinned_second_gives_the_board_of_the_standard_generator)
{
   cols = 16;
   rows = 9;
   mine_total = 30;
   pin_calendar_second(SOME_SECOND);
   create_board();

   std::vector<std::vector<int>> expected(cols, std::vector<int>(rows, 0));
   srand(static_cast<unsigned>(SOME_SECOND));
   for (int placed = 0; placed < mine_total;) {
      int c = rand() % cols;
      int r = rand() % rows;
      if (!expected[c][r]) {
         expected[c][r] = 1;
         placed++;
      }
   }
   for (int c = 0; c < cols; c++)
      for (int r = 0; r < rows; r++)
         EXPECT_EQ(board_map[c][r] == MAP_MINE, expected[c][r] == 1) << c << "," << r;
}

TEST_F(board, a_field_made_wholly_of_mines_is_placed_and_gets_no_counts)
{
   const int sides[][2] = {{7, 7}, {50, 35}};
   for (int second = 0; second < 3; second++)
      for (const auto &side : sides) {
         pin_calendar_second(SOME_SECOND + second);
         cols = side[0];
         rows = side[1];
         mine_total = cols * rows;
         create_board();
         expect_fresh_board(mine_total);
      }
}

// Grids of a new shape: the sanitizer build catches any column left at the old size.
TEST_F(board, a_new_shape_replaces_the_old_grids_whole)
{
   // The sides grow and shrink in turn, so columns of the old length would be too short in one
   // step and too long in another.
   const int shapes[][3] = {{8, 8, 10}, {50, 35, 300}, {7, 9, 5}, {30, 16, 99}};
   for (const auto &s : shapes) {
      cols = s[0];
      rows = s[1];
      mine_total = s[2];
      create_board();
      for (int c = 0; c < cols; c++)
         for (int r = 0; r < rows; r++)
            board_mask[c][r] = MASK_FLAG;
      create_board();
      expect_fresh_board(mine_total);
   }
   release_board();
   EXPECT_EQ(board_map, nullptr);
   EXPECT_EQ(board_mask, nullptr);
   // A second release finds both grids already null and must do no harm.
   release_board();
}

// The address-space limit makes one chosen allocation of create_board fail.
void create_board_within(long budget_bytes, int new_cols, int new_rows)
{
   long pages = 0;
   FILE *statm = fopen("/proc/self/statm", "r");
   if (!statm || fscanf(statm, "%ld", &pages) != 1)
      _exit(2);
   fclose(statm);
   struct rlimit limit;
   // The first number in statm is the size of the address space in pages. The limit is that size
   // plus the budget, so only new allocations count against it.
   limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + budget_bytes);
   if (setrlimit(RLIMIT_AS, &limit) != 0)
      _exit(2);
   cols = new_cols;
   rows = new_rows;
   mine_total = 1;
   create_board();
   // Reached only when no allocation failed. Status 0 here, like status 2 for a failed setup,
   // differs from the expected 1 and fails the test.
   _exit(0);
}

TEST(board_death, a_failed_allocation_names_its_grid_and_ends_with_status_one)
{
#if defined(__SANITIZE_ADDRESS__)
   GTEST_SKIP() << "the sanitizer's shadow memory cannot live under an address-space limit";
#endif
   // This test has no fixture to do it.
   reset_game_state();
   constexpr long MIB = 1L << 20;
   constexpr long BUDGET = 256 * MIB;
   struct failure {
      int cols, rows;
      const char *message;
   };
   // With 8-byte pointers and 4-byte cells against 256 MiB: one table of 192 fits and a second
   // does not, so board_mask fails. Columns of 192 fail at the second, board_map[1]. Of columns of
   // 96 two fit, and the third, board_mask[0], would make 288.
   const std::vector<failure> failures = {
       {64 << 20, 7, "^board_map allocation failure\\.\n$"},           // a 512 MiB column table
       {24 << 20, 7, "^board_mask allocation failure\\.\n$"},          // two tables of 192 MiB
       {2, 48 << 20, "^board_map\\[1\\] allocation failure\\.\n$"},    // columns of 192 MiB
       {2, 24 << 20, "^board_mask\\[0\\] allocation failure\\.\n$"},   // columns of 96 MiB
   };
   // EXPECT_EXIT runs the call in a child process, so neither the limit nor the exit touches the
   // other tests.
   for (const failure &f : failures)
      EXPECT_EXIT(create_board_within(BUDGET, f.cols, f.rows), ::testing::ExitedWithCode(1), f.message);
}

}   // namespace
