#include <gtest/gtest.h>

#include "game_state.h"
#include "resources.h"
#include "shell/frame.h"
#include "shell/keys.h"
#include "test_support.h"

namespace {

class frame_pump : public ::testing::Test {
 protected:
   void SetUp() override { reset_game_state(); }

   // The memory screen shows the pixel the back buffer had at the last blit.
   static int on_screen(int x, int y) { return getpixel(screen, x, y); }
};

TEST_F(frame_pump, the_tick_only_raises_the_flag_to_one)
{
   tick_callback();
   EXPECT_EQ(tick_flag, 1);
   tick_callback();
   tick_callback();
   EXPECT_EQ(tick_flag, 1);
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
