/*
 * Gives the shared globals their start-up values, before settings, video or the first game use
 * them.
 */
#include "game_state.h"

#include <cstring>

#include "layout.h"

void init_game_state()
{
   screen_w = first_run_mode().screen_w;
   screen_h = first_run_mode().screen_h;
   // Zero tells set_video_mode() that there is no earlier mode to fall back to.
   prev_screen_w = 0;
   prev_screen_h = 0;

   rows = 16;
   cols = 30;
   mine_total = 15;
   level = LEVEL_BEGINNER;

   game_lost = 0;
   game_won = 0;
   clock_state = 0;
   menu_open = 0;
   quit_requested = 0;

   elapsed_seconds = 0;
   last_time_parity = 0;
   mines_left = 0;

   for (int i = 0; i < RECORD_COUNT; i++) {
      best_time[i] = NEUTRAL_TIME;
      strcpy(best_name[i], NEUTRAL_NAME);
   }

   save_error = 0;
   // Zero marks a free slot, which first_telling() fills with an errno value.
   for (int &told : told_save_errors)
      told = 0;
   notice_until = 0;
   tick_flag = 0;
}
