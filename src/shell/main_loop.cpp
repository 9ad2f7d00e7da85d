/*
 * Repeats keys, pointer dispatch and the frame pump until quit_requested is nonzero, then saves
 * the settings.
 */
#include "shell/main_loop.h"

#include "config/settings.h"
#include "game_state.h"
#include "input/pointer.h"
#include "shell/frame.h"
#include "shell/keys.h"

void run_main_loop()
{
   show_mouse(screen);

   while (quit_requested == 0) {
      if (keypressed())
         handle_keys();
      dispatch_pointer();
      pump_frame();
   }

   save_settings();
}
