/*
 * Runs keys, pointer dispatch and the frame pump in turn until quit_requested turns nonzero, which
 * the close button also brings about.
 */
#include "program/main_loop.h"

#include "frame/frame.h"
#include "frame/keys.h"
#include "game_state.h"
#include "input/pointer.h"

void run_main_loop()
{
   show_mouse(screen);

   while (quit_requested == 0) {
      if (keypressed())
         handle_keys();
      dispatch_pointer();
      pump_frame();
   }
}

void close_button_callback() { quit_requested = -1; }
