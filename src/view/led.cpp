#include "view/led.h"

#include "game_state.h"
#include "geometry.h"
#include "resources.h"
#include "view/draw.h"

static constexpr int BLANK_DIGIT = OBJ_LED_BLANK - OBJ_LED_0;   // digit value of the blank picture

void draw_led_number(int value, int x, int y)
{
   // Three digits cannot show more; a long game or a huge custom field stops at the top.
   if (value > LED_MAX)
      value = LED_MAX;

   int hundreds = BLANK_DIGIT;
   int tens = BLANK_DIGIT;
   // Both tests look at the full number, so an inner zero is still drawn: 105 gives 1, 0, 5, while
   // 7 gives blank, blank, 7.
   const int shown = value;
   if (shown > 99) {
      hundreds = value / 100;
      value -= 100 * hundreds;
   }
   if (shown > 9) {
      tens = value / 10;
      value -= 10 * tens;
   }
   const int digits[LED_DIGITS] = {hundreds, tens, value};

   draw_hidden(
       [&] {
          for (int slot = 0; slot < LED_DIGITS; slot++) {
             int d = digits[slot];
             // A negative value fails this test in the last slot, which then keeps its old
             // picture.
             if (d >= 0 && d <= BLANK_DIGIT)
                draw_picture(OBJ_LED_0 + d, x + LED_DIGIT_W * slot, y);
          }
       },
       back_buffer);
}

void draw_counters(int seconds, int mines)
{
   draw_led_number(seconds, window_right() - CLOCK_FROM_RIGHT, LED_Y);
   if (menu_open == 0)
      draw_led_number(mines, MINE_COUNTER_X, LED_Y);
}
