#include <array>
#include <gtest/gtest.h>
#include <vector>

#include "frame/frame.h"
#include "game_state.h"
#include "geometry.h"
#include "platform/headless.h"
#include "resources.h"
#include "test_support.h"
#include "view/led.h"

namespace {

constexpr int B = OBJ_LED_BLANK;
// Relies on the ten digit pictures standing in order in the catalogue, from OBJ_LED_0 on.
constexpr int digit(int d) { return OBJ_LED_0 + d; }
constexpr time_t EVEN_SECOND = 1700000000;

class led : public ::testing::Test {
 protected:
   void SetUp() override { reset_game_state(); }

   // -1 when the three slots at (x, y) show these pictures.
   static int shows(int x, int y, const std::array<int, 3> &slots)
   {
      for (int i = 0; i < 3; i++)
         if (picture_mismatches(slots[i], x + LED_DIGIT_W * i, y) != 0)
            return 0;
      return -1;
   }
};

TEST_F(led, numbers_show_without_leading_zeros_and_stop_at_999)
{
   struct shown {
      int value;
      std::array<int, 3> slots;
   };
   // A zero inside a number stays, as in 105, while those ahead of it are blank. 1105 must show
   // 999, not its last three digits.
   const std::vector<shown> values = {
       {0, {B, B, digit(0)}},
       {7, {B, B, digit(7)}},
       {42, {B, digit(4), digit(2)}},
       {99, {B, digit(9), digit(9)}},
       {100, {digit(1), digit(0), digit(0)}},
       {105, {digit(1), digit(0), digit(5)}},
       {999, {digit(9), digit(9), digit(9)}},
       {1000, {digit(9), digit(9), digit(9)}},
       {1105, {digit(9), digit(9), digit(9)}},
       {12345, {digit(9), digit(9), digit(9)}},
   };
   for (const shown &v : values) {
      // Wipes the value before, whose digits could otherwise pass for this one's.
      clear_bitmap(back_buffer);
      draw_led_number(v.value, 33, 44);
      EXPECT_TRUE(shows(33, 44, v.slots)) << v.value;
   }
}

TEST_F(led, both_displays_are_drawn_on_each_pass_but_the_counter_not_under_a_menu)
{
   cols = 7;   // the narrowest field: the clock right of the face
   const int clock_x = 100;
   ASSERT_EQ(window_right() - CLOCK_FROM_RIGHT, clock_x);
   pin_calendar_second(EVEN_SECOND);
   clock_state = -1;
   elapsed_seconds = 41;
   mines_left = 8;

   pump_frame();
   EXPECT_TRUE(shows(clock_x, LED_Y, {B, digit(4), digit(1)}));
   EXPECT_TRUE(shows(MINE_COUNTER_X, LED_Y, {B, B, digit(8)}));

   menu_open = -1;
   mines_left = 3;
   rectfill(back_buffer, MINE_COUNTER_X, LED_Y, MINE_COUNTER_X + LED_DIGITS * LED_DIGIT_W - 1,
            LED_Y + LED_DIGIT_H - 1, COL_MENU_LIT_BACK);   // what a menu drew there
   pin_calendar_second(EVEN_SECOND + 1);
   pump_frame();
   EXPECT_TRUE(shows(clock_x, LED_Y, {B, digit(4), digit(2)})) << "the clock goes on under a menu";
   EXPECT_EQ(off_colour(MINE_COUNTER_X, LED_Y, MINE_COUNTER_X + LED_DIGITS * LED_DIGIT_W - 1,
                        LED_Y + LED_DIGIT_H - 1, COL_MENU_LIT_BACK),
             0);

   menu_open = 0;
   pump_frame();
   EXPECT_TRUE(shows(MINE_COUNTER_X, LED_Y, {B, B, digit(3)}));
}

}   // namespace
