#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "frame/keys.h"
#include "game_state.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "program/main_loop.h"
#include "resources.h"
#include "test_support.h"

namespace {

// The pump's rests and wakes, counted on the headless platform instead of slept and signalled.
int rests = 0;
int wakes = 0;

class frame_pump : public ::testing::Test {
 protected:
   void SetUp() override
   {
      reset_game_state();
      forget_shown_frame();
      rests = wakes = 0;
      headless_on_rest([] {
         rests++;
         return -1;
      });
      headless_on_wake([] { wakes++; });
   }

   void TearDown() override
   {
      headless_on_rest(nullptr);
      headless_on_wake(nullptr);
   }

   // The memory screen shows the pixel the back buffer had at the last blit.
   static int on_screen(int x, int y) { return getpixel(screen, x, y); }
};

TEST_F(frame_pump, the_tick_raises_the_flag_to_one_and_wakes_the_pump_each_time)
{
   tick_callback();
   EXPECT_EQ(tick_flag, 1);
   tick_callback();
   tick_callback();
   EXPECT_EQ(tick_flag, 1);
   EXPECT_EQ(wakes, 3);
}

// A pass rests only when it did nothing: no key read, nothing new copied to the screen.
TEST_F(frame_pump, rests_only_after_a_pass_that_did_nothing)
{
   struct pass {
      const char *what;
      int key, tick, change, rested;
   };
   const pass passes[] = {
       {"nothing to do", 0, 0, 0, 1},
       {"a key waiting", KEY_A << 8 | 'a', 0, 0, 0},
       {"a tick with a changed frame", 0, 1, 1, 0},
       {"a tick with the frame already shown", 0, 1, 0, 1},
       {"a changed frame before its tick", 0, 0, 1, 1},
       {"its tick", 0, 1, 0, 0},
   };
   pump_frame();   // the first copy shows the whole buffer
   for (const pass &p : passes) {
      tick_flag = 0;
      pump_frame();   // settles what the pass before left behind
      if (p.key)
         simulate_keypress(p.key);
      if (p.change)
         putpixel(back_buffer, 1, 300, getpixel(back_buffer, 1, 300) + 1);
      tick_flag = p.tick;
      rests = 0;
      pump_frame();
      EXPECT_EQ(rests, p.rested) << p.what;
   }
}

// What the screen shows after a tick is the back buffer, wherever it changed and however little.
TEST_F(frame_pump, after_a_tick_the_screen_shows_the_back_buffer)
{
   struct area {
      int x1, y1, x2, y2;
   };
   struct change {
      const char *what;
      area first, second;   // both filled, the second one colour further on
   };
   const int right = screen_w - 1;
   const int bottom = screen_h - 1;
   const change changes[] = {
       {"top left pixel", {0, 0, 0, 0}, {0, 0, 0, 0}},
       {"bottom right pixel", {right, bottom, right, bottom}, {right, bottom, right, bottom}},
       {"two far corners at once", {0, bottom, 0, bottom}, {right, 0, right, 0}},
       {"a row and a column", {0, 300, right, 300}, {400, 0, 400, bottom}},
       {"a small square", {100, 100, 110, 110}, {105, 105, 105, 105}},
       {"everything", {0, 0, right, bottom}, {0, 0, right, bottom}},
   };
   int colour = 1;
   for (const change &c : changes) {
      rectfill(back_buffer, c.first.x1, c.first.y1, c.first.x2, c.first.y2, colour);
      rectfill(back_buffer, c.second.x1, c.second.y1, c.second.x2, c.second.y2, colour + 1);
      colour += 2;
      tick_flag = 1;
      pump_frame();
      int wrong = 0;
      for (int y = 0; y < screen_h; y++)
         for (int x = 0; x < screen_w; x++)
            if (on_screen(x, y) != getpixel(back_buffer, x, y))
               wrong++;
      EXPECT_EQ(wrong, 0) << c.what;
   }
}

// However the comparison walks a line, a change at any place of it is seen, the last pixel of a
// line too, whether or not the line's width is a multiple of the bytes compared at once.
TEST_F(frame_pump, a_single_changed_pixel_reaches_the_screen_wherever_it_is_on_its_line)
{
   for (int w : {screen_w, screen_w - 1}) {
      SCOPED_TRACE("a line of " + std::to_string(w));
      destroy_bitmap(back_buffer);
      back_buffer = create_bitmap(w, screen_h);
      clear_bitmap(back_buffer);
      const int y = screen_h / 2;
      tick_flag = 1;
      pump_frame();
      std::vector<int> missed;
      for (int x = 0; x < w; x++) {
         putpixel(back_buffer, x, y, getpixel(back_buffer, x, y) + 1);
         tick_flag = 1;
         pump_frame();
         if (on_screen(x, y) != getpixel(back_buffer, x, y))
            missed.push_back(x);
      }
      EXPECT_EQ(missed, std::vector<int>{});
   }
}

TEST_F(frame_pump, a_screen_that_lost_its_picture_gets_all_of_it_at_the_next_tick)
{
   clear_to_color(back_buffer, 7);
   tick_flag = 1;
   pump_frame();
   ASSERT_EQ(on_screen(screen_w - 1, screen_h - 1), 7);

   // As a mode set again after a refused one: the same size, a black screen, an unchanged buffer.
   clear_bitmap(screen);
   forget_shown_frame();
   tick_flag = 1;
   pump_frame();
   EXPECT_EQ(on_screen(0, 0), 7);
   EXPECT_EQ(on_screen(screen_w - 1, screen_h - 1), 7);
}

TEST_F(frame_pump, blits_once_per_tick_however_many_ticks_came)
{
   putpixel(back_buffer, 700, 500, 5);
   pump_frame();
   EXPECT_EQ(on_screen(700, 500), 0) << "no tick, no blit";

   tick_callback();
   tick_callback();
   tick_callback();
   pump_frame();
   EXPECT_EQ(on_screen(700, 500), 5);
   EXPECT_EQ(tick_flag, 0);

   putpixel(back_buffer, 700, 500, 6);
   pump_frame();
   EXPECT_EQ(on_screen(700, 500), 5) << "the three ticks gave a single blit";

   // The flag is read afresh: a tick raised between two passes is seen by the next one.
   tick_flag = 1;
   pump_frame();
   EXPECT_EQ(on_screen(700, 500), 6);
}

TEST_F(frame_pump, escape_asks_to_quit_and_other_keys_are_dropped)
{
   simulate_keypress(KEY_A << 8 | 'a');
   simulate_keypress(KEY_SPACE << 8 | ' ');
   pump_frame();
   EXPECT_EQ(quit_requested, 0);
   EXPECT_FALSE(keypressed());

   simulate_keypress(KEY_ESC << 8 | 27);
   pump_frame();
   EXPECT_EQ(quit_requested, -1);
}

TEST_F(frame_pump, the_close_button_acts_like_escape)
{
   close_button_callback();
   EXPECT_EQ(quit_requested, -1);
}

TEST_F(frame_pump, c_saves_the_back_buffer_with_the_palette_and_replaces_the_last_shot)
{
   const RGB *game_palette = static_cast<const RGB *>(game_data[OBJ_PALETTE].dat);
   for (int shot = 0; shot < 2; shot++) {
      clear_to_color(back_buffer, shot ? 21 : 27);
      putpixel(back_buffer, 3, 4, shot ? 16 : 2);
      // Shift or Caps Lock change the character, not the scancode.
      simulate_keypress(KEY_C << 8 | (shot ? 'C' : 'c'));
      handle_keys();

      PALETTE saved;
      BITMAP *bmp = load_bmp("screen.bmp", saved);
      ASSERT_NE(bmp, nullptr);
      EXPECT_EQ(bitmap_color_depth(bmp), 8);
      EXPECT_EQ(bmp->w, screen_w);
      EXPECT_EQ(bmp->h, screen_h);
      EXPECT_EQ(getpixel(bmp, 0, 0), shot ? 21 : 27);
      EXPECT_EQ(getpixel(bmp, 3, 4), shot ? 16 : 2);
      for (int i = 0; i < PAL_SIZE; i++) {
         ASSERT_EQ(saved[i].r, game_palette[i].r) << "entry " << i;
         ASSERT_EQ(saved[i].g, game_palette[i].g) << "entry " << i;
         ASSERT_EQ(saved[i].b, game_palette[i].b) << "entry " << i;
      }
      destroy_bitmap(bmp);
   }
}

}   // namespace
