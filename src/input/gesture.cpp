#include "input/gesture.h"

#include "board/board.h"
#include "board/opening.h"
#include "frame/frame.h"
#include "game/game.h"
#include "game_state.h"
#include "geometry.h"
#include "mouse_buttons.h"
#include "platform/mouse.h"

void handle_board_gesture()
{
   // (0, 0) lies off the board, so the first pass is always a change.
   int last_x = 0;
   int last_y = 0;
   int column = -1;
   int row = -1;
   int button = 0;
   int chord_latch = 0;

   while (over_board(pointer_x(), pointer_y()) && pointer_buttons() > 0) {
      if (pointer_x() == last_x && pointer_y() == last_y && pointer_buttons() == button) {
         pump_frame();
         continue;
      }

      // The pointer moves on its own: this reading may already lie off the board, and so off the grids.
      last_x = pointer_x();
      last_y = pointer_y();
      column = pointer_column(last_x);
      row = pointer_row(last_y);
      int on_grid = in_field(column, row);

      if (over_board(pointer_x(), pointer_y()) && game_won == 0) {
         if (pointer_buttons() == BUTTON_LEFT && on_grid && board_mask[column][row] == MASK_COVERED)
            board_mask[column][row] = MASK_PRESSED;
         if (pointer_buttons() == (BUTTON_LEFT | BUTTON_RIGHT) || pointer_buttons() == BUTTON_MIDDLE) {
            // A chord acts as the middle button, however it began.
            button = BUTTON_MIDDLE;
            chord_latch = -1;
            if (on_grid)
               press_neighbours(column, row);
         }
      }
      if (!chord_latch && pointer_buttons() != button && pointer_buttons() > 0)
         button = pointer_buttons();

      redraw_field();
      for (int pump = 0; pump < PUMPS_PER_BOARD_PASS; pump++)
         pump_frame();
   }

   if (over_board(pointer_x(), pointer_y()) && game_won == 0)
      play_move(button, column, row);
   else
      redraw_field();
}
