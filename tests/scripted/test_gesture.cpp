#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "input/gesture.h"
#include "input_fixture.h"
#include "mouse_buttons.h"
#include "test_support.h"

namespace {

using namespace input_test;

// Mines at (4, 2) and (0, 3); (5, 2) is a 1 whose neighbours are all numbers or that mine.
const board_text field = {
    "......",
    "......",
    "....*.",
    "*.....",
};

const board_text all_covered = {
    "######",
    "######",
    "######",
    "######",
};

class board_gesture : public ::testing::Test {
 protected:
   void SetUp() override
   {
      reset_game_state();
      level = LEVEL_CUSTOM;   // a win never asks for a name here
      lay_board(field);
   }

   static void play(const std::vector<pump_step> &steps)
   {
      script_start(steps);
      handle_board_gesture();
   }

   // A gesture whose script ends with the buttons still down: the back buffer shows its last change.
   static void play_held(const std::vector<pump_step> &steps)
   {
      script_start(steps);
      EXPECT_THROW(handle_board_gesture(), script_exhausted);
   }

   // The field as shown: 'p' for a covered cell drawn pressed, else its board_mask character.
   static board_text shown()
   {
      board_text picture = mask_picture();
      for (int r = 0; r < rows; r++)
         for (int c = 0; c < cols; c++)
            if (board_mask[c][r] == MASK_COVERED &&
                picture_mismatches(OBJ_CELL_OPEN, cell_x(c), cell_y(r)) == 0)
               picture[r][c] = 'p';
      return picture;
   }
};

struct release_case {
   const char *name;
   board_text before;
   std::vector<hold> holds;
   board_text after;
   int clock, lost;
};

// clang-format off
// Every gesture here ends with all buttons let go over the last cell held.
const release_case release_cases[] = {
   {"left on a number shows it",
    all_covered, {{3, 1, 1}},
    {"######", "###1##", "######", "######"}, -1, 0},
   {"left on an empty cell opens its region and the numbers around it",
    all_covered, {{0, 0, 1}},
    {"000000", "000111", "1101##", "#101##"}, -1, 0},
   {"left on a mine explodes it and shows the others",
    all_covered, {{4, 2, 1}},
    {"######", "######", "####!#", "*#####"}, 0, -1},
   {"a flag does not keep a mine from exploding",
    {"######", "######", "####F#", "######"}, {{4, 2, 1}},
    {"######", "######", "####!#", "*#####"}, 0, -1},
   {"left opens a flagged safe cell",
    {"######", "###F##", "######", "######"}, {{3, 1, 1}},
    {"######", "###1##", "######", "######"}, -1, 0},
   {"left opens a question-marked safe cell",
    {"######", "###?##", "######", "######"}, {{3, 1, 1}},
    {"######", "###1##", "######", "######"}, -1, 0},
   {"left on an opened cell changes nothing",
    {"######", "###1##", "######", "######"}, {{3, 1, 1}},
    {"######", "###1##", "######", "######"}, -1, 0},
   {"right flags a covered cell",
    all_covered, {{3, 1, 2}},
    {"######", "###F##", "######", "######"}, -1, 0},
   {"right turns a flag into a question mark",
    {"######", "###F##", "######", "######"}, {{3, 1, 2}},
    {"######", "###?##", "######", "######"}, -1, 0},
   {"right covers a question mark again",
    {"######", "###?##", "######", "######"}, {{3, 1, 2}},
    all_covered, -1, 0},
   {"right leaves an opened cell alone",
    {"######", "###1##", "######", "######"}, {{3, 1, 2}},
    {"######", "###1##", "######", "######"}, -1, 0},
   {"right leaves a wrong flag alone",
    {"######", "######", "#####X", "######"}, {{5, 2, 2}},
    {"######", "######", "#####X", "######"}, -1, 0},
   {"left pressed on one cell and let go on another opens the second",
    all_covered, {{3, 1, 1}, {5, 2, 1}},
    {"######", "######", "#####1", "######"}, -1, 0},
   {"left then right chords a satisfied number",
    {"######", "######", "####F1", "######"}, {{5, 2, 1}, {5, 2, 3}},
    {"######", "####11", "####F1", "####11"}, -1, 0},
   {"right then left chords",
    {"######", "######", "####F1", "######"}, {{5, 2, 2}, {5, 2, 3}},
    {"######", "####11", "####F1", "####11"}, -1, 0},
   {"the middle button chords",
    {"######", "######", "####F1", "######"}, {{5, 2, 4}},
    {"######", "####11", "####F1", "####11"}, -1, 0},
   {"a chord stays a chord when the right button goes up first",
    {"######", "######", "####F1", "######"}, {{5, 2, 3}, {5, 2, 1}},
    {"######", "####11", "####F1", "####11"}, -1, 0},
   {"a chord stays a chord when the left button goes up first",
    {"######", "######", "####F1", "######"}, {{5, 2, 3}, {5, 2, 2}},
    {"######", "####11", "####F1", "####11"}, -1, 0},
   {"left and middle together do nothing but start the clock",
    {"######", "######", "####F1", "######"}, {{5, 2, 1}, {5, 2, 5}},
    {"######", "######", "####F1", "######"}, -1, 0},
   {"a chord on a covered cell does nothing but start the clock",
    {"######", "######", "####F#", "######"}, {{5, 2, 4}},
    {"######", "######", "####F#", "######"}, -1, 0},
   {"a chord on a number whose flags fall short does nothing",
    {"######", "######", "#####1", "######"}, {{5, 2, 4}},
    {"######", "######", "#####1", "######"}, -1, 0},
   {"a chord on a number with more flags than it counts does nothing",
    {"######", "#####F", "####F1", "######"}, {{5, 2, 4}},
    {"######", "#####F", "####F1", "######"}, -1, 0},
   {"a chord from a flagged safe cell whose flags match runs on its neighbours",
    {"######", "######", "####FF", "######"}, {{5, 2, 4}},
    {"######", "####11", "####FF", "####11"}, -1, 0},
   {"a chord from a question-marked safe cell whose flags match runs on its neighbours",
    {"######", "######", "####F?", "######"}, {{5, 2, 4}},
    {"######", "####11", "####F?", "####11"}, -1, 0},
};
// clang-format on

TEST_F(board_gesture, release_acts_by_the_gesture_button)
{
   for (const release_case &t : release_cases) {
      SCOPED_TRACE(t.name);
      lay_board(field);
      lay_masks(t.before);
      game_lost = 0;
      clock_state = 0;
      EXPECT_NO_THROW(play(released(t.holds)));
      EXPECT_EQ(mask_picture(), t.after);
      EXPECT_EQ(clock_state, t.clock);
      EXPECT_EQ(game_lost, t.lost);
   }
}

struct press_case {
   const char *name;
   board_text before;
   std::vector<hold> holds;
   board_text shows;
   int face;
};

// clang-format off
const press_case press_cases[] = {
   {"left shows the covered cell under it pressed",
    all_covered, {{3, 1, 1}},
    {"######", "###p##", "######", "######"}, OBJ_FACE_CELL_PRESSED},
   {"left on a flag or an opened cell presses nothing",
    {"######", "###F1#", "######", "######"}, {{3, 1, 1}, {4, 1, 1}},
    {"######", "###F1#", "######", "######"}, OBJ_FACE_NORMAL},
   {"moving on shows the cell left behind covered again",
    all_covered, {{3, 1, 1}, {5, 2, 1}},
    {"######", "######", "#####p", "######"}, OBJ_FACE_CELL_PRESSED},
   {"right presses nothing",
    all_covered, {{3, 1, 2}},
    all_covered, OBJ_FACE_NORMAL},
   {"left and right press the covered cells of the neighbourhood",
    {"######", "####1#", "####F#", "######"}, {{4, 1, 1}, {5, 2, 3}},
    {"######", "####1p", "####Fp", "####pp"}, OBJ_FACE_CELL_PRESSED},
   {"the middle button presses the cell and its covered neighbours",
    all_covered, {{1, 2, 4}},
    {"######", "ppp###", "ppp###", "ppp###"}, OBJ_FACE_CELL_PRESSED},
   {"left with middle, right with middle and all three press nothing",
    all_covered, {{1, 2, 5}, {1, 2, 6}, {1, 2, 7}},
    all_covered, OBJ_FACE_NORMAL},
   {"after a chord, left alone presses the single cell under it",
    all_covered, {{1, 2, 3}, {1, 2, 1}, {4, 0, 1}},
    {"####p#", "######", "######", "######"}, OBJ_FACE_CELL_PRESSED},
};
// clang-format on

TEST_F(board_gesture, held_buttons_show_the_cells_they_would_open_pressed)
{
   for (const press_case &t : press_cases) {
      SCOPED_TRACE(t.name);
      lay_masks(t.before);
      play_held(held(t.holds));
      EXPECT_EQ(shown(), t.shows);
      EXPECT_EQ(picture_mismatches(t.face, face_x(), FACE_Y), 0);
   }
}

TEST_F(board_gesture, leaving_the_board_with_a_button_held_ends_the_gesture_without_action)
{
   std::vector<pump_step> steps = held({{3, 1, 1}});
   int off = cols * CELL_SIZE + FIELD_LEFT + 1;
   steps.push_back({off, point_y(1), 1});
   steps.push_back({off, point_y(1), 0});
   play(steps);
   EXPECT_EQ(mask_picture(), all_covered);
   EXPECT_EQ(shown(), all_covered) << "the cell pressed before shows covered again";
   EXPECT_EQ(clock_state, 0);
}

TEST_F(board_gesture, a_won_game_presses_nothing_and_changes_nothing)
{
   const board_text won = {"000000", "000111", "1101#1", "#10111"};
   lay_masks(won);
   game_won = -1;
   play_held(held({{4, 2, 1}}));
   EXPECT_EQ(picture_mismatches(OBJ_CELL_COVERED, cell_x(4), cell_y(2)), 0);

   for (int b : {1, 2, 3, 4}) {
      SCOPED_TRACE(b);
      play(released({{4, 2, b}}));
      EXPECT_EQ(mask_picture(), won);
      EXPECT_EQ(clock_state, 0) << "the clock does not start again";
      EXPECT_EQ(game_lost, 0);
   }
}

// The mouse driver moves the pointer between any two readings. With the pointer jittering
// across the right edge of the board, a change can compute its cell from a position just off
// the board while the tests before and after it find the pointer on the board.
TEST_F(board_gesture, a_pointer_moving_off_the_board_mid_pass_touches_no_cell_outside_the_grids)
{
   const int on_x = cols * CELL_SIZE + FIELD_LEFT;   // last column
   const int off_x = on_x + 1;                       // column cols: outside the grids
   const int y = point_y(1);
   std::atomic<int> stop{0};
   std::thread driver([&] {
      while (!stop.load())
         for (int x : {on_x, off_x})
            mouse_x = x;
   });

   // The race window is a few instructions wide, so it takes thousands of short gestures to hit.
   for (int round = 0; round < 5000; round++)
      for (int b : {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE}) {
         script_start({{on_x, y, b}, {on_x, y, b}, {on_x, y, 0}, {on_x, y, 0}});
         handle_board_gesture();
      }
   stop = 1;
   driver.join();

   // Only the cell of the last column under the pointer can have been opened or marked.
   board_text after = mask_picture();
   after[1][cols - 1] = '#';
   EXPECT_EQ(after, all_covered);
}

}   // namespace
