#include "test_support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "board/board.h"
#include "config/settings.h"
#include "game/game.h"
#include "game_state.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "resources.h"
#include "standalone.h"
#include "view/draw.h"
#include "view/notice.h"

// A key buffer that readkey() will consume needs some keyboard driver; none is installed here.
static KEYBOARD_DRIVER no_keyboard;
static BITMAP *memory_screen = nullptr;

// More than any file a test reads: game.dat is some 140 kB.
static constexpr size_t READ_LIMIT = size_t{1} << 22;

// The settings' memory of game.cfg as at start-up, nothing read or written yet: a save of values the
// game never writes, with no file to read, leaves it so and writes any reset of the records pending.
static void forget_settings_file()
{
   screen_w = screen_h = cols = rows = mine_total = level = 0;
   for (int i = 0; i < RECORD_COUNT; i++) {
      best_time[i] = 0;
      best_name[i][0] = '\0';
   }
   remove(SETTINGS_FILE);
   save_settings();
   if (save_error != 0)
      ADD_FAILURE() << "the settings' memory of game.cfg cannot be cleared here: " << strerror(save_error);
   remove(SETTINGS_FILE);
}

void reset_game_state()
{
   lift_notice();
   // A new-record dialog left by a script that ran out is closed, on a level that holds a record.
   level = LEVEL_BEGINNER;
   keep_record_being_taken();
   forget_settings_file();
   release_board();
   init_game_state();
   if (back_buffer && (back_buffer->w != screen_w || back_buffer->h != screen_h)) {
      destroy_bitmap(back_buffer);
      back_buffer = nullptr;
   }
   if (!back_buffer)
      back_buffer = create_bitmap(screen_w, screen_h);
   clear_bitmap(back_buffer);
   clear_bitmap(memory_screen);
   forget_shown_frame();
   clear_keybuf();
   for (int i = 0; i < KEY_MAX; i++)
      key[i] = 0;
   mouse_x = mouse_y = mouse_b = 0;
   unpin_calendar_second();
   remove("game.cfg");
   remove("screen.bmp");
}

int picture_mismatches(BITMAP *target, int index, int x, int y)
{
   BITMAP *pic = picture(index);
   int wrong = 0;
   for (int py = 0; py < pic->h; py++)
      for (int px = 0; px < pic->w; px++)
         if (getpixel(target, x + px, y + py) != getpixel(pic, px, py))
            wrong++;
   return wrong;
}

int picture_mismatches(int index, int x, int y) { return picture_mismatches(back_buffer, index, x, y); }

int colour_count(int x1, int y1, int x2, int y2, int colour)
{
   int found = 0;
   for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++)
         found += getpixel(back_buffer, x, y) == colour;
   return found;
}

int off_colour(int x1, int y1, int x2, int y2, int colour)
{
   return (x2 - x1 + 1) * (y2 - y1 + 1) - colour_count(x1, y1, x2, y2, colour);
}

std::string read_file(const char *name)
{
   std::error_code error;
   // With an error code, status does not throw: a failed query gives a kind that is neither
   // missing nor regular, and is reported below.
   std::filesystem::file_type kind = std::filesystem::status(name, error).type();
   if (kind == std::filesystem::file_type::not_found)
      return "";
   // A device or a pipe by that name could be read for ever.
   if (kind != std::filesystem::file_type::regular) {
      ADD_FAILURE() << name << " is not a regular file";
      return "(not a regular file)";
   }
   std::ifstream in(name, std::ios::binary);
   // One byte more than the limit is asked for, so a file of exactly READ_LIMIT bytes passes and a
   // longer one shows itself.
   std::string content(READ_LIMIT + 1, '\0');
   in.read(content.data(), static_cast<std::streamsize>(content.size()));
   content.resize(static_cast<size_t>(in.gcount()));
   if (content.size() > READ_LIMIT)
      ADD_FAILURE() << name << " is larger than " << READ_LIMIT << " bytes";
   return content;
}

void write_file(const char *name, const std::string &content)
{
   std::ofstream out(name, std::ios::binary | std::ios::trunc);
   out << content;
}

// In the program's own folder (run_each_test_alone), whose game.cfg and screen.bmp are no player's.
class game_environment : public ::testing::Environment {
 public:
   void SetUp() override
   {
      ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
      keyboard_driver = &no_keyboard;
      set_color_conversion(COLORCONV_NONE);
      game_data = load_datafile(MINES_GAME_DAT);
      ASSERT_NE(game_data, nullptr) << "cannot load " << MINES_GAME_DAT;
      memory_screen = create_bitmap(1024, 768);
      screen = memory_screen;
      reset_game_state();
   }

   void TearDown() override
   {
      release_board();
      screen = nullptr;
      destroy_bitmap(memory_screen);
      destroy_bitmap(back_buffer);
      back_buffer = nullptr;
      unload_datafile(game_data);
      game_data = nullptr;
      keyboard_driver = nullptr;
   }
};

int main(int argc, char **argv)
{
   ::testing::InitGoogleTest(&argc, argv);
   ::testing::AddGlobalTestEnvironment(new game_environment);
   tidy_after_each_test(reset_game_state);
   run_each_test_alone();
   return RUN_ALL_TESTS();
}
