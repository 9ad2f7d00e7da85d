#include "board/opening.h"

#include "board/board.h"
#include "board/rules.h"
#include "game_state.h"

void press_neighbours(int column, int row)
{
   if (board_mask[column][row] == MASK_COVERED)
      board_mask[column][row] = MASK_PRESSED;
   for (int i = 0; i < NEIGHBOURS; i++) {
      int c = column + neighbour_dc[i];
      int r = row + neighbour_dr[i];
      if (in_field(c, r) && board_mask[c][r] == MASK_COVERED)
         board_mask[c][r] = MASK_PRESSED;
   }
}

// One level per newly entered empty cell: a frame holds only the cell and the walk position.
void flood_open(int column, int row)
{
   board_mask[column][row] = MASK_OPEN;
   // Marking the cell before the walk is what ends the recursion: a neighbour that looks back here
   // no longer finds MAP_EMPTY.
   board_map[column][row] = MAP_VISITED;
   for (int i = 0; i < NEIGHBOURS; i++) {
      int c = column + neighbour_dc[i];
      int r = row + neighbour_dr[i];
      if (!in_field(c, r))
         continue;
      if (board_map[c][r] == MAP_EMPTY) {
         board_mask[c][r] = MASK_OPEN;
         flood_open(c, r);
      }
      else {
         // Numbers have the same code in both grids, so the map value is copied as it is, over a
         // flag or question mark too.
         board_mask[c][r] = board_map[c][r];
      }
   }
}

int count_adjacent_flags(int column, int row)
{
   return count_neighbours_holding(board_mask, MASK_FLAG, column, row);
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
      if (mask == MASK_FLAG && held != MAP_MINE) {
         mask = MASK_WRONG_FLAG;
      }
      else if (mask == MASK_COVERED && held == MAP_MINE) {
         explode_mine(c, r);
      }
      else if (held == MAP_EMPTY) {
         flood_open(c, r);
      }
      else if (held != MAP_MINE) {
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
         if (board_map[c][r] == MAP_MINE) {
            if (mask != MASK_FLAG && mask != MASK_EXPLODED)
               mask = MASK_SHOWN_MINE;
         }
         else if (mask == MASK_FLAG) {
            mask = MASK_WRONG_FLAG;
         }
      }
}
