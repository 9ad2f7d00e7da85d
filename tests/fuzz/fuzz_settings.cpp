// libFuzzer target over the content of game.cfg: whatever the file holds, loading it,
// drawing the first field and creating its board must stay inside every field and grid.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "config/settings.h"
#include "fuzz_support.h"
#include "game/game.h"
#include "game_state.h"
#include "layout.h"
#include "platform/video.h"

static constexpr int BUFFER_W = 1024;   // the largest mode the game offers
static constexpr int BUFFER_H = 768;

static BITMAP *memory_screen = nullptr;

static void fail(const char *what)
{
   fprintf(stderr, "settings out of range: %s\n", what);
   abort();
}

static void check(int holds, const char *what)
{
   if (!holds)
      fail(what);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   install_allegro(SYSTEM_NONE, &errno, atexit);
   set_color_conversion(COLORCONV_NONE);
   game_data = load_datafile(MINES_GAME_DAT);
   if (!game_data)
      fail("cannot load " MINES_GAME_DAT);
   back_buffer = create_bitmap(BUFFER_W, BUFFER_H);
   memory_screen = create_bitmap(BUFFER_W, BUFFER_H);
   screen = memory_screen;
   if (!enter_scratch_folder())
      fail("no working folder");
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   if (!write_input(SETTINGS_FILE, data, size))
      return 0;

   init_game_state();

   load_settings();

   check(cols >= 7 && cols <= 50, "columns");
   check(rows >= 7 && rows <= 35, "rows");
   check(mine_total >= 1 && mine_total <= rows * cols, "mines");
   check(level >= LEVEL_CUSTOM && level <= LEVEL_EXPERT, "level");
   check(is_game_mode(screen_w, screen_h), "screen mode");
   for (int i = 0; i < RECORD_COUNT; i++) {
      check(memchr(best_name[i], 0, NAME_CHARS + 1) != nullptr, "name");
      check(best_time[i] >= 0 && best_time[i] <= NEUTRAL_TIME, "time");
      check(best_name[i][0] != '\0', "empty name");
      for (const char *c = best_name[i]; *c != '\0'; c++)
         check(*c >= FIRST_NAME_CHAR && *c <= LAST_NAME_CHAR, "name character");
   }

   // A pending tick and a screen that shows nothing yet make the field's one pump pass copy the
   // frame instead of resting.
   forget_shown_frame();
   tick_flag = 1;
   start_first_game();
   check(mines_left == mine_total, "mine counter");
   int mines = 0;
   for (int c = 0; c < cols; c++)
      for (int r = 0; r < rows; r++)
         mines += board_map[c][r] == MAP_MINE;
   check(mines == mine_total, "mines placed");
   return 0;
}
