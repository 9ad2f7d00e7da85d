#include "frame/frame.h"

#include "board/rules.h"
#include "frame/keys.h"
#include "game_state.h"
#include "platform/idle.h"
#include "platform/signals.h"
#include "platform/video.h"
#include "view/led.h"
#include "view/notice.h"

void tick_callback()
{
   if (tick_flag == 0)
      tick_flag++;
   wake_pump();
}

void pump_frame()
{
   int busy = 0;

   end_if_signalled();

   if (keypressed()) {
      handle_keys();
      busy = -1;
   }

   count_clock();
   draw_counters(elapsed_seconds, mines_left);
   // Whichever loop saved, the next pass tells the player of a failure.
   notice_save_failure(save_error);

   if (tick_flag != 0) {
      lay_notice();
      if (show_back_buffer(back_buffer))
         busy = -1;
      lift_notice();
      tick_flag = 0;
   }

   // Without this the loops that call the pump would keep a whole core busy.
   if (!busy)
      rest_until_woken();
}
