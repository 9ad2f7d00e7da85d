#include "shell/shutdown.h"

#include <cstdlib>

#include "board/board.h"
#include "config/settings.h"
#include "game_state.h"
#include "shell/signals.h"
#include "shell/video.h"

void shut_down()
{
   release_board();
   show_mouse(nullptr);
   forget_shown_frame();
   destroy_bitmap(back_buffer);
   back_buffer = nullptr;
   unload_datafile(game_data);
   game_data = nullptr;
   allegro_exit();
}

// Called from the frame pump, which every loop runs, so no open menu or dialog holds it up.
void end_if_signalled()
{
   if (!end_signalled())
      return;
   save_settings();
   shut_down();
   exit(0);
}
