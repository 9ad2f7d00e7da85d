#include <ctime>
#include <gtest/gtest.h>

#include "board/rules.h"
#include "input/pointer.h"
#include "input_fixture.h"
#include "mouse_buttons.h"
#include "platform/headless.h"
#include "program/main_loop.h"
#include "test_support.h"

namespace {

using namespace input_test;

class pointer_dispatch : public ::testing::Test {
 protected:
   void SetUp() override
   {
      reset_game_state();
      level = LEVEL_CUSTOM;   // the field keeps the size laid here
      lay_board({"........", "........", "........", "......**"});
   }

   // Runs one dispatch from the first step on; the result is the number of times the pump rested.
   static int dispatch(const std::vector<pump_step> &steps)
   {
      script_start(steps);
      dispatch_pointer();
      return script_rests();
   }

   static int face_left() { return face_x(); }
};

struct region_case {
   int x, y, b;
   int lost;
   int handled;
};

TEST_F(pointer_dispatch, the_menu_bar_takes_the_pointer_with_or_without_a_button)
{
   const region_case cases[] = {
       {0, 0, 0, 0, 1},   {80, 15, 0, 0, 1}, {42, 7, 0, -1, 1},
       {60, 15, 2, 0, 1}, {81, 15, 0, 0, 0}, {80, 16, 0, 0, 0},
   };
   for (const region_case &t : cases) {
      SCOPED_TRACE(testing::Message() << t.x << "," << t.y << " b " << t.b);
      game_lost = t.lost;
      // The bar keeps the pointer while it rests on a title, and lets go once it leaves.
      int rests = dispatch({{t.x, t.y, t.b}, {700, 500, 0}, {700, 500, 0}, {700, 500, 0}});
      EXPECT_EQ(rests > 0, t.handled != 0);
   }
}

TEST_F(pointer_dispatch, the_board_takes_a_button_press_of_a_game_not_lost)
{
   const int right = cols * CELL_SIZE + FIELD_LEFT;
   const int bottom = rows * CELL_SIZE + FIELD_TOP;
   struct board_case {
      int x, y, b, lost;
      int c, r;   // the cell that a right click flags, or -1
   } cases[] = {
       {6, 52, BUTTON_RIGHT, 0, 0, 0},
       {right, bottom, BUTTON_RIGHT, 0, cols - 1, rows - 1},
       {25, 71, BUTTON_RIGHT, 0, 0, 0},   // a tile's right and bottom edges belong to it
       {26, 72, BUTTON_RIGHT, 0, 1, 1},
       {5, 60, BUTTON_RIGHT, 0, -1, -1},
       {60, 51, BUTTON_RIGHT, 0, -1, -1},
       {right + 1, 60, BUTTON_RIGHT, 0, -1, -1},
       {60, bottom + 1, BUTTON_RIGHT, 0, -1, -1},
       {60, 60, 0, 0, -1, -1},
       {60, 60, BUTTON_RIGHT, -1, -1, -1},
   };
   for (const board_case &t : cases) {
      SCOPED_TRACE(testing::Message() << t.x << "," << t.y << " b " << t.b << " lost " << t.lost);
      lay_masks({"########", "########", "########", "########"});
      game_lost = t.lost;
      clock_state = 0;
      int rests = dispatch({{t.x, t.y, t.b}, {t.x, t.y, t.b}, {t.x, t.y, 0}, {t.x, t.y, 0}});
      if (t.c < 0) {
         EXPECT_EQ(rests, 0);
         EXPECT_EQ(clock_state, 0);
      }
      else {
         EXPECT_EQ(board_mask[t.c][t.r], MASK_FLAG);
         EXPECT_EQ(clock_state, -1);
      }
   }
}

TEST_F(pointer_dispatch, a_won_game_still_hands_board_presses_to_the_gesture)
{
   game_won = -1;
   EXPECT_GT(dispatch({{60, 60, BUTTON_LEFT}, {60, 60, 0}, {60, 60, 0}}), 0);
   EXPECT_EQ(board_mask[2][0], MASK_COVERED);
}

TEST_F(pointer_dispatch, the_face_takes_the_left_button_alone_inside_its_square)
{
   const int fx = face_left();
   const region_case cases[] = {
       {fx, 20, BUTTON_LEFT, 0, 1},
       {fx + FACE_SIZE, 49, BUTTON_LEFT, 0, 1},
       {fx + 15, 35, BUTTON_LEFT, -1, 1},   // the face works in a lost game
       {fx - 1, 35, BUTTON_LEFT, 0, 0},
       {fx + FACE_SIZE + 1, 35, BUTTON_LEFT, 0, 0},
       {fx + 15, 19, BUTTON_LEFT, 0, 0},
       {fx + 15, 50, BUTTON_LEFT, 0, 0},
       {fx + 15, 35, BUTTON_RIGHT, 0, 0},
       {fx + 15, 35, BUTTON_MIDDLE, 0, 0},
       {fx + 15, 35, BUTTON_LEFT | BUTTON_RIGHT, 0, 0},
   };
   for (const region_case &t : cases) {
      SCOPED_TRACE(testing::Message() << t.x << "," << t.y << " b " << t.b << " lost " << t.lost);
      game_lost = t.lost;
      board_mask[0][0] = MASK_FLAG;
      dispatch({{t.x, t.y, t.b}, {t.x, t.y, 0}, {t.x, t.y, 0}});
      // A new game is a fresh board.
      EXPECT_EQ(board_mask[0][0] == MASK_COVERED, t.handled != 0);
      EXPECT_EQ(game_lost, t.handled ? 0 : t.lost);
   }
}

TEST_F(pointer_dispatch, the_face_shows_pressed_while_the_left_button_is_held_on_it)
{
   const int fx = face_left();
   script_start({{fx + 15, 35, BUTTON_LEFT}});
   EXPECT_THROW(dispatch_pointer(), script_exhausted);
   EXPECT_EQ(picture_mismatches(OBJ_FACE_PRESSED, fx, FACE_Y), 0);
}

TEST_F(pointer_dispatch, releasing_on_the_face_starts_a_new_game_of_the_same_size)
{
   const int fx = face_left();
   for (int won : {0, -1}) {
      SCOPED_TRACE(won);
      lay_masks({"0000000#", "########", "########", "########"});
      game_won = won;
      game_lost = -1 - won;   // a lost game, then a won one
      clock_state = -1;
      elapsed_seconds = 42;
      dispatch({{fx + 15, 35, BUTTON_LEFT}, {fx + 15, 35, 0}, {fx + 15, 35, 0}});
      EXPECT_EQ(game_lost, 0);
      EXPECT_EQ(game_won, 0);
      EXPECT_EQ(clock_state, 0);
      EXPECT_EQ(cols, 8);
      EXPECT_EQ(rows, 4);
      EXPECT_EQ(mask_picture(), board_text({"########", "########", "########", "########"}));
      EXPECT_EQ(picture_mismatches(OBJ_FACE_NORMAL, fx, FACE_Y), 0);
      EXPECT_EQ(picture_mismatches(OBJ_CELL_COVERED, cell_x(0), cell_y(0)), 0);
   }
}

TEST_F(pointer_dispatch, another_button_joining_on_the_face_starts_a_new_game_at_once)
{
   const int fx = face_left();
   board_mask[0][0] = MASK_FLAG;
   dispatch({{fx + 15, 35, BUTTON_LEFT},
             {fx + 15, 35, BUTTON_LEFT | BUTTON_RIGHT},
             {fx + 15, 35, BUTTON_LEFT | BUTTON_RIGHT}});
   EXPECT_EQ(board_mask[0][0], MASK_COVERED);
}

TEST_F(pointer_dispatch, dragging_off_the_face_brings_back_the_picture_of_the_game_state)
{
   const int fx = face_left();
   struct state_case {
      int lost, won, face;
   } cases[] = {{0, 0, OBJ_FACE_NORMAL}, {-1, 0, OBJ_FACE_LOST}, {0, -1, OBJ_FACE_WON}};
   for (const state_case &t : cases) {
      SCOPED_TRACE(t.face);
      game_lost = t.lost;
      game_won = t.won;
      board_mask[0][0] = MASK_FLAG;
      // Off the face by one pixel, the button still down.
      int rests = dispatch({{fx + 15, 35, BUTTON_LEFT}, {fx + 15, 50, BUTTON_LEFT}, {fx + 15, 50, 0}});
      EXPECT_EQ(rests, 1) << "the hold ends as soon as the pointer leaves";
      EXPECT_EQ(picture_mismatches(t.face, fx, FACE_Y), 0);
      EXPECT_EQ(board_mask[0][0], MASK_FLAG) << "no new game";
      EXPECT_EQ(game_lost, t.lost);
      EXPECT_EQ(game_won, t.won);
   }
}

// Each loop that holds the pointer runs the pump, so a running clock counts on meanwhile.
TEST_F(pointer_dispatch, the_running_clock_counts_on_while_a_loop_holds_the_pointer)
{
   struct hold_case {
      const char *what;
      int x, y, b;
   };
   const hold_case cases[] = {
       {"a menu title hovered", 20, 7, 0},
       {"the face pressed", face_left() + 15, 35, BUTTON_LEFT},
       {"a cell pressed", point_x(2), point_y(1), BUTTON_LEFT},
   };
   const time_t start = 1000000;
   const int seconds = 3;
   for (const hold_case &t : cases) {
      SCOPED_TRACE(t.what);
      pin_calendar_second(start);
      clock_state = 0;
      count_clock();   // the clock's second to count from
      clock_state = -1;
      std::vector<pump_step> steps;
      for (int s = 1; s <= seconds; s++)
         steps.push_back({t.x, t.y, t.b, 0, 0, start + s});
      steps.insert(steps.end(), 3, pump_step{700, 500, 0});   // let go off the board
      dispatch(steps);
      EXPECT_EQ(elapsed_seconds, seconds);
      EXPECT_EQ(game_lost, 0);
   }
}

TEST_F(pointer_dispatch, the_main_loop_presses_the_face_again_when_the_drag_comes_back)
{
   const int fx = face_left();
   // Press on the face, off it and back with the button held, release elsewhere: nothing.
   // Then press, off and back, release on the face: a new game.
   std::vector<pump_step> steps = {
       {fx + 15, 35, BUTTON_LEFT}, {fx + 15, 35, BUTTON_LEFT}, {fx + 50, 35, BUTTON_LEFT},
       {fx + 50, 35, BUTTON_LEFT}, {fx + 15, 35, BUTTON_LEFT}, {fx + 15, 35, BUTTON_LEFT},
       {fx + 50, 35, BUTTON_LEFT}, {fx + 50, 35, 0},           {fx + 50, 35, 0},
   };
   pump_step quit = {fx + 50, 35, 0};
   quit.key = KEY_ESC << 8 | 27;
   steps.push_back(quit);
   steps.push_back({fx + 50, 35, 0});
   game_lost = -1;   // the main loop's first board leaves it; a new game clears it
   script_start(steps);
   run_main_loop();
   EXPECT_EQ(picture_mismatches(OBJ_FACE_LOST, fx, FACE_Y), 0);
   EXPECT_EQ(game_lost, -1);

   steps = {
       {fx + 15, 35, BUTTON_LEFT}, {fx + 50, 35, BUTTON_LEFT}, {fx + 50, 35, BUTTON_LEFT},
       {fx + 15, 35, BUTTON_LEFT}, {fx + 15, 35, BUTTON_LEFT}, {fx + 15, 35, 0},
       {fx + 50, 35, 0},           {fx + 50, 35, 0},
   };
   steps.push_back(quit);
   steps.push_back({fx + 50, 35, 0});
   quit_requested = 0;
   script_start(steps);
   EXPECT_NO_THROW(run_main_loop());
   EXPECT_EQ(game_lost, 0);
}

}   // namespace
