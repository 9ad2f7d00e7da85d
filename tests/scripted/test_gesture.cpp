#include <gtest/gtest.h>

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

// The starting and often the expected state, in the same size as field: six columns by four rows.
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

   // The script has to bring the gesture to its end; otherwise script_exhausted comes out of this
   // call.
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
      // A press changes a cell's picture and not its mask, so the masks alone cannot show it. The
      // text is indexed row first, the grid column first.
      board_text picture = mask_picture();
      for (int r = 0; r < rows; r++)
         for (int c = 0; c < cols; c++)
            if (board_mask[c][r] == MASK_COVERED &&
                picture_mismatches(OBJ_CELL_OPEN, cell_x(c), cell_y(r)) == 0)
               picture[r][c] = 'p';
      return picture;
   }
};

// In the texts # is a covered cell, F a flag, ? a question mark, X a wrong flag, ! the exploded
// mine, * a mine shown, and a digit an opened cell. In the holds the buttons add up: 1 left, 2
// right, 4 middle, so 3 is left and right together. A clock of -1 is running and a lost of -1 is a
// lost game. Chording the 1 at (5, 2) beside its flag at (4, 2) opens (4, 1), (5, 1), (4, 3) and
// (5, 3), which gives the two rows ending in 11.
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
      // Board, masks, loss and clock are all set again, since an exploding case would otherwise
      // leave a lost game to the next one.
      lay_board(field);
      lay_masks(t.before);
      game_lost = 0;
      clock_state = 0;
      // The absence of a throw is part of the check: the gesture must finish within the two
      // buttonless steps that released adds.
      EXPECT_NO_THROW(play(released(t.holds)));
      EXPECT_EQ(mask_picture(), t.after);
      // Starting the clock is separate from changing cells: a chord that opens nothing still
      // leaves -1, while an exploded mine leaves 0.
      EXPECT_EQ(clock_state, t.clock);
      EXPECT_EQ(game_lost, t.lost);
   }
}

// What is drawn while the last hold is still down, with p for a cell shown pressed. Holding left
// and right on (5, 2) presses the covered cells around it but neither the opened 1 at (4, 1) nor
// the flag at (4, 2).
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
      // Laying the masks is enough between cases. No button is let go in these scripts, so no cell
      // opens and the mines laid by SetUp stay valid.
      lay_masks(t.before);
      play_held(held(t.holds));
      EXPECT_EQ(shown(), t.shows);
      EXPECT_EQ(picture_mismatches(t.face, face_x(), FACE_Y), 0);
   }
}

TEST_F(board_gesture, leaving_the_board_with_a_button_held_ends_the_gesture_without_action)
{
   std::vector<pump_step> steps = held({{3, 1, 1}});
   // One pixel right of the board, whose last column of pixels is cols * CELL_SIZE + FIELD_LEFT.
   int off = cols * CELL_SIZE + FIELD_LEFT + 1;
   steps.push_back({off, point_y(1), 1});
   steps.push_back({off, point_y(1), 0});
   play(steps);
   // The masks prove that nothing was opened; the pictures compared next prove that the pressed
   // look was also taken back.
   EXPECT_EQ(mask_picture(), all_covered);
   EXPECT_EQ(shown(), all_covered) << "the cell pressed before shows covered again";
   EXPECT_EQ(clock_state, 0);
}

TEST_F(board_gesture, a_won_game_presses_nothing_and_changes_nothing)
{
   // Every safe cell is open and the two mines stay covered, as a finished game leaves them. The
   // presses go to the mine at (4, 2), where a gesture still in force would explode or flag it.
   const board_text won = {"000000", "000111", "1101#1", "#10111"};
   lay_masks(won);
   game_won = -1;
   play_held(held({{4, 2, 1}}));
   EXPECT_EQ(picture_mismatches(OBJ_CELL_COVERED, cell_x(4), cell_y(2)), 0);

   // Left, right, both together, and middle. The masks are not laid again between the rounds, so a
   // change made in one would fail the later ones too.
   for (int b : {1, 2, 3, 4}) {
      SCOPED_TRACE(b);
      play(released({{4, 2, b}}));
      EXPECT_EQ(mask_picture(), won);
      EXPECT_EQ(clock_state, 0) << "the clock does not start again";
      EXPECT_EQ(game_lost, 0);
   }
}

// The field laid with one more column and row than the game is told of, all covered: a press
// outside the field lands there, where the test sees it, not outside the grids' memory.
void lay_board_with_margin(const board_text &layout)
{
   // The added cells are safe ones. For the 6 x 4 field the board is laid as 7 x 5, and then cols
   // and rows go back to 6 and 4, which leaves column 6 and row 4 as real memory that the game
   // does not count as its own.
   board_text wider = layout;
   for (std::string &row : wider)
      row += '.';
   wider.push_back(std::string(wider[0].size(), '.'));
   lay_board(wider);
   cols--;
   rows--;
}

int margin_marked()
{
   // The first loop includes the corner where the extra column and row meet, and the second stops
   // before it, so no cell counts twice: 5 + 6 = 11 cells for this field.
   int marked = 0;
   for (int r = 0; r <= rows; r++)
      marked += board_mask[cols][r] != MASK_COVERED;
   for (int c = 0; c < cols; c++)
      marked += board_mask[c][rows] != MASK_COVERED;
   return marked;
}

// The mouse driver moves the pointer between any two reads, and the gesture reads it afresh at every
// test. Here the pointer, held on the corner cell, steps just off the board for every stretch of
// reads of the gesture and comes back after it: whichever reading a change takes its cell from, and
// whichever the tests after it see, nothing outside the grids is pressed.
TEST_F(board_gesture, a_pointer_leaving_the_board_between_two_reads_presses_nothing_outside_the_grids)
{
   lay_board_with_margin(field);
   const int on_x = cols * CELL_SIZE + FIELD_LEFT;   // the last pixels of the board: the corner cell
   const int on_y = rows * CELL_SIZE + FIELD_TOP;
   const struct way_off {
      const char *what;
      int x, y;
   } ways[] = {{"right", on_x + 1, on_y}, {"down", on_x, on_y + 1}, {"right and down", on_x + 1, on_y + 1}};

   for (int b : {BUTTON_LEFT, BUTTON_LEFT | BUTTON_RIGHT, BUTTON_MIDDLE}) {
      std::vector<pump_step> steps(3, pump_step{on_x, on_y, b});
      steps.insert(steps.end(), 3, pump_step{on_x, on_y, 0});
      script_start(steps);
      handle_board_gesture();
      const int reads = script_reads_made();   // of the gesture with the pointer held still
      ASSERT_GT(reads, 0) << "the gesture reads the pointer through the platform";

      for (const way_off &w : ways)
         for (int from = 0; from < reads; from++)
            for (int to = from + 1; to <= reads; to++) {
               lay_masks(all_covered);
               script_start(steps);
               script_reads({{from, w.x, w.y}, {to, on_x, on_y}});
               EXPECT_NO_THROW(handle_board_gesture());
               ASSERT_EQ(margin_marked(), 0)
                   << "buttons " << b << ", off " << w.what << " from read " << from << " to read " << to;
            }
   }
}

}   // namespace
