/*
 * Takes the game down in a fixed order: the pointer leaves the back buffer before that is
 * destroyed, and Allegro exits last.
 */
#include "program/shutdown.h"

#include "board/board.h"
#include "game_state.h"
#include "platform/video.h"
#include "view/notice.h"

void shut_down()
{
   release_board();
   show_mouse(nullptr);
   forget_shown_frame();
   notice_save_failure_at_end();
   destroy_bitmap(back_buffer);
   back_buffer = nullptr;
   unload_datafile(game_data);
   game_data = nullptr;
   allegro_exit();
}
