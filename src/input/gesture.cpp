#include "input/gesture.h"

#include "board/board.h"
#include "board/opening.h"
#include "geometry.h"
#include "input/pointer.h"
#include "shell/frame.h"
#include "view/field.h"

static constexpr int CHORD = BUTTON_MIDDLE;   // a chord acts as the middle button, however it began

static void open_cell(int column, int row)
{
   int code = board_map[column][row];

   if (code == 0) {
      flood_open(column, row);
   }
   else if (code >= 1 && code <= NEIGHBOURS) {
      board_mask[column][row] = code;
   }
   else if (code == CODE_MINE) {
      board_mask[column][row] = CODE_EXPLODED;
      game_lost = -1;
      reveal_mines();
   }
}

static void cycle_mark(int column, int row)
{
   int &mask = board_mask[column][row];

   if (mask == CODE_COVERED)
      mask = CODE_FLAG;
   else if (mask == CODE_FLAG)
      mask = CODE_QUESTION;
   else if (mask == CODE_QUESTION)
      mask = CODE_COVERED;
}

static void chord(int column, int row)
{
   if (count_adjacent_flags(column, row) == board_map[column][row] && board_mask[column][row] != CODE_COVERED)
      chord_open(column, row);
}

void handle_board_gesture()
{
   // (0, 0) lies off the board, so the first pass is always a change.
   int last_x = 0;
   int last_y = 0;
   int column = -1;
   int row = -1;
   int button = 0;
   int chord_latch = 0;

   while (over_board(mouse_x, mouse_y) && mouse_b > 0) {
      if (mouse_x == last_x && mouse_y == last_y && mouse_b == button) {
         pump_frame();
         continue;
      }

      // The pointer moves on its own: this reading may already lie off the board, and so off the grids.
      last_x = mouse_x;
      last_y = mouse_y;
      column = pointer_column(last_x);
      row = pointer_row(last_y);
      int on_grid = in_field(column, row);

      if (over_board(mouse_x, mouse_y) && game_won == 0) {
         if (mouse_b == BUTTON_LEFT && on_grid && board_mask[column][row] == CODE_COVERED)
            board_mask[column][row] = CODE_PRESSED;
         if (mouse_b == (BUTTON_LEFT | BUTTON_RIGHT) || mouse_b == BUTTON_MIDDLE) {
            button = CHORD;
            chord_latch = -1;
            if (on_grid)
               press_neighbours(column, row);
         }
      }
      if (!chord_latch && mouse_b != button && mouse_b > 0)
         button = mouse_b;

      redraw_field();
      pump_frame();
      pump_frame();
   }

   if (over_board(mouse_x, mouse_y) && game_won == 0) {
      clock_state = -1;
      if (in_field(column, row)) {
         if (button == BUTTON_LEFT)
            open_cell(column, row);
         else if (button == BUTTON_RIGHT)
            cycle_mark(column, row);
         else if (button == (BUTTON_LEFT | BUTTON_RIGHT) || button == CHORD)
            chord(column, row);
      }
   }
   redraw_field();
}
