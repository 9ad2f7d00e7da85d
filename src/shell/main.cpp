/*
 * Brings the program up step by step, runs the main loop and releases everything again. The game
 * state comes first, then Allegro with its input drivers, then the datafile, the settings, the
 * video mode and the back buffer, and only then the tick and the first game. A failure on the way
 * ends the program with a nonzero status.
 */
#include <cstdio>

#include "config/settings.h"
#include "game/game.h"
#include "game_state.h"
#include "shell/datafile.h"
#include "shell/desktop.h"
#include "shell/file_system.h"
#include "shell/frame.h"
#include "shell/idle.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/shutdown.h"
#include "shell/signals.h"
#include "shell/video.h"

int main(int, char **)
{
   init_game_state();

   prepare_window();
   // Without a display the next Allegro call would crash.
   if (allegro_init() != 0) {
      fprintf(stderr, "No display could be opened: %s\n", allegro_error);
      return 1;
   }
   name_window();
   install_keyboard();
   install_mouse();
   install_timer();
   start_waking();
   set_close_button_callback(close_button_callback);
   catch_end_signals();
   set_color_conversion(COLORCONV_NONE);

   // argv[0] of a program started by name through a link on PATH names no folder at all.
   char program[FILE_PATH_BYTES];
   char path[FILE_PATH_BYTES];
   get_executable_name(program, sizeof program);
   resolve_links(program, sizeof program);
   replace_filename(path, program, "game.dat", sizeof path);
   game_data = load_game_data(path);
   if (!game_data) {
      allegro_message("Error loading %s!\n", path);
      return 1;
   }

   load_settings();
   // Needs game_data loaded: once the mode is set, the palette is taken from there.
   if (set_video_mode() != 0)
      return 1;

   back_buffer = create_bitmap(screen_w, screen_h);
   if (!back_buffer) {
      // Graphics mode is left first, so the message does not open behind the game's picture.
      set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
      allegro_message("Not enough video memory\n");
      return -1;
   }
   clear_bitmap(back_buffer);

   install_int(tick_callback, TICK_MS);
   start_first_game();
   run_main_loop();

   // The settings are already saved: run_main_loop() does that before it returns.
   shut_down();
   return 0;
}
END_OF_MAIN()
