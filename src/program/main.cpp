#include "config/settings.h"
#include "frame/frame.h"
#include "game/game.h"
#include "game_state.h"
#include "platform/datafile.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/idle.h"
#include "platform/signals.h"
#include "platform/system.h"
#include "platform/video.h"
#include "program/game_data.h"
#include "program/main_loop.h"
#include "program/shutdown.h"
#include "resources.h"
#include "view/draw.h"
#include "view/notice.h"

static constexpr int EXIT_FAILURE_TO_START = 1;
static constexpr int EXIT_NO_BACK_BUFFER = -1;
// Room for the name of the display tried.
static constexpr int DISPLAY_TEXT_BYTES = 512;

int main(int, char **)
{
   init_game_state();

   prepare_window();
   // Without a display the next Allegro call would crash.
   if (allegro_init() != 0) {
      char display[DISPLAY_TEXT_BYTES];
      describe_display(display, sizeof display);
      fatal_error(EXIT_FAILURE_TO_START, TO_ERROR_STREAM, "No display could be opened: %s\n", display);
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
   game_data = load_game_data(path, game_dat_objects.data(), OBJ_COUNT);
   if (!game_data)
      fatal_error(EXIT_FAILURE_TO_START, TO_MESSAGE, "Error loading %s!\n", path);

   load_settings();
   set_first_video_mode(screen_w, screen_h, game_palette());

   back_buffer = create_bitmap(screen_w, screen_h);
   if (!back_buffer)
      fatal_error(EXIT_NO_BACK_BUFFER, TO_TEXT_SCREEN, "Not enough video memory\n");
   clear_bitmap(back_buffer);

   // Every end from here runs these, the last first: the player's and an end signal's save and
   // release what is here; a screen that can no longer be shown, or a display lost, still saves.
   at_exit(shut_down, 0);
   at_exit(save_settings, -1);
   at_exit(keep_record_being_taken, -1);

   // A folder that takes no game.cfg is told before the first game, not found out at its end.
   notice_save_failure(replacement_refused(SETTINGS_FILE));
   install_int(tick_callback, TICK_MS);
   start_first_game();
   run_main_loop();
   end_program(0);
}
END_OF_MAIN()
