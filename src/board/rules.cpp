#include "board/rules.h"

#include "board/board.h"
#include "game_state.h"
#include "platform/calendar.h"

void explode_mine(int column, int row)
{
   board_mask[column][row] = MASK_EXPLODED;
   game_lost = -1;
}

// The number of open safe cells, counted as the repaint's marks are settled.
static int settle_cells()
{
   int open_cells = 0;
   mines_left = mine_total;
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++) {
         int &mask = board_mask[c][r];
         if (board_map[c][r] != MAP_MINE && mask != MASK_COVERED && mask != MASK_PRESSED &&
             mask != MASK_FLAG && mask != MASK_QUESTION)
            open_cells++;

         if (mask == MASK_PRESSED) {
            mask = MASK_COVERED;
         }
         else if (mask == MASK_FLAG) {
            if (mines_left > 0)
               mines_left--;
         }
         else if (mask == MASK_VISITED) {
            mask = MASK_OPEN;
            board_map[c][r] = MAP_EMPTY;
         }
      }
   return open_cells;
}

int judge_field()
{
   if (settle_cells() != rows * cols - mine_total || game_lost != 0)
      return FIELD_IN_PLAY;
   int verdict = game_won == 0 ? FIELD_WON_NOW : FIELD_WON;
   game_won = -1;
   return verdict;
}

void count_clock()
{
   if (clock_state == 0) {
      last_time_parity = calendar_second() & 1;
      elapsed_seconds = 0;
   }
   else if (clock_state == -1 && (calendar_second() & 1) != last_time_parity) {
      last_time_parity = calendar_second() & 1;
      if (game_won == 0)
         elapsed_seconds++;
   }
}
