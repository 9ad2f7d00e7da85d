#include "board/opening.h"

#include "board/board.h"
#include "game_state.h"

static constexpr int CODE_EMPTY = 0;   // board_map: no mine around; board_mask: opened blank

void press_neighbours(int column, int row)
{
   if (board_mask[column][row] == CODE_COVERED)
      board_mask[column][row] = CODE_PRESSED;
   for (int i = 0; i < NEIGHBOURS; i++) {
      int c = column + neighbour_dc[i];
      int r = row + neighbour_dr[i];
      if (in_field(c, r) && board_mask[c][r] == CODE_COVERED)
         board_mask[c][r] = CODE_PRESSED;
   }
}

// One level per newly entered empty cell: a frame holds only the cell and the walk position.
void flood_open(int column, int row)
{
   board_mask[column][row] = CODE_EMPTY;
   board_map[column][row] = CODE_VISITED;
   for (int i = 0; i < NEIGHBOURS; i++) {
      int c = column + neighbour_dc[i];
      int r = row + neighbour_dr[i];
      if (!in_field(c, r))
         continue;
      if (board_map[c][r] == CODE_EMPTY) {
         board_mask[c][r] = CODE_EMPTY;
         flood_open(c, r);
      }
      else {
         board_mask[c][r] = board_map[c][r];
      }
   }
}

int count_adjacent_flags(int column, int row)
{
   return count_neighbours_holding(board_mask, CODE_FLAG, column, row);
}

void chord_open(int column, int row)
{
   for (int i = 0; i < NEIGHBOURS; i++) {
      int c = column + neighbour_dc[i];
      int r = row + neighbour_dr[i];
      if (!in_field(c, r))
         continue;
      int &mask = board_mask[c][r];
      int held = board_map[c][r];
      if (mask == CODE_FLAG && held != CODE_MINE) {
         mask = CODE_WRONG_FLAG;
      }
      else if (mask == CODE_COVERED && held == CODE_MINE) {
         mask = CODE_EXPLODED;
         game_lost = -1;
      }
      else if (held == CODE_EMPTY) {
         flood_open(c, r);
      }
      else if (held != CODE_MINE) {
         mask = held;
      }
      // A mine under a flag or a question mark keeps its code.
   }
   if (game_lost != 0)
      reveal_mines();
}

void reveal_mines()
{
   clock_state = 0;
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++) {
         int &mask = board_mask[c][r];
         if (board_map[c][r] == CODE_MINE) {
            if (mask != CODE_FLAG && mask != CODE_EXPLODED)
               mask = CODE_SHOWN_MINE;
         }
         else if (mask == CODE_FLAG) {
            mask = CODE_WRONG_FLAG;
         }
      }
}
