#include "program/shutdown.h"

#include "board/board.h"
#include "game_state.h"
#include "platform/video.h"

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
