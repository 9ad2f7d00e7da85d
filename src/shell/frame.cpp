#include "shell/frame.h"

#include "game_state.h"
#include "shell/keys.h"
#include "shell/shutdown.h"
#include "view/led.h"

void tick_callback()
{
   if (tick_flag == 0)
      tick_flag++;
}

void pump_frame()
{
   int busy = 0;

   end_if_signalled();

   if (keypressed()) {
      handle_keys();
      busy = -1;
   }

   update_clock();

   if (tick_flag != 0) {
      blit(back_buffer, screen, 0, 0, 0, 0, screen_w, screen_h);
      tick_flag = 0;
      busy = -1;
   }

   // Without this the loops that call the pump would keep a whole core busy.
   if (!busy)
      rest(IDLE_REST_MS);
}
