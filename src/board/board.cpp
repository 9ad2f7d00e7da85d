#include "board/board.h"

#include <cstdlib>

#include "game_state.h"
#include "platform/calendar.h"
#include "platform/system.h"

static constexpr int EXIT_ALLOCATION_FAILURE = 1;

// Columns of the grids now held; cols may already name the next game's shape when they are freed.
static int held_columns = 0;

static void free_grid(int **grid)
{
   if (!grid)
      return;
   for (int c = 0; c < held_columns; c++)
      free(grid[c]);
   free(grid);
}

void release_board()
{
   free_grid(board_map);
   board_map = nullptr;
   free_grid(board_mask);
   board_mask = nullptr;
   held_columns = 0;
}

static int **allocate_table(const char *name)
{
   int **table = static_cast<int **>(malloc(sizeof(int *) * cols));
   if (!table)
      fatal_error(EXIT_ALLOCATION_FAILURE, TO_ERROR_STREAM, "%s allocation failure.\n", name);
   return table;
}

static void allocate_columns(int **table, const char *name)
{
   for (int c = 0; c < cols; c++) {
      table[c] = static_cast<int *>(malloc(sizeof(int) * rows));
      if (!table[c])
         fatal_error(EXIT_ALLOCATION_FAILURE, TO_ERROR_STREAM, "%s[%i] allocation failure.\n", name, c);
   }
}

int in_field(int column, int row)
{
   return (column >= 0 && column < cols && row >= 0 && row < rows) ? -1 : 0;
}

int count_neighbours_holding(int **grid, int code, int column, int row)
{
   int found = 0;
   for (int i = 0; i < NEIGHBOURS; i++) {
      int c = column + neighbour_dc[i];
      int r = row + neighbour_dr[i];
      if (in_field(c, r) && grid[c][r] == code)
         found++;
   }
   return found;
}

int count_adjacent_mines(int column, int row)
{
   return count_neighbours_holding(board_map, MAP_MINE, column, row);
}

void create_board()
{
   release_board();

   // A failed allocation ends the program, so no half-built board is ever freed.
   board_map = allocate_table("board_map");
   board_mask = allocate_table("board_mask");
   allocate_columns(board_map, "board_map");
   allocate_columns(board_mask, "board_mask");
   held_columns = cols;

   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++) {
         board_map[c][r] = MAP_EMPTY;
         board_mask[c][r] = MASK_COVERED;
      }

   // Seeded from the calendar second, so two boards of one second and size are the same board.
   srand(static_cast<unsigned>(calendar_second()));
   int placed = 0;
   do {
      int c = rand() % cols;
      int r = rand() % rows;
      if (board_map[c][r] != MAP_MINE) {
         board_map[c][r] = MAP_MINE;
         placed++;
      }
   } while (placed != mine_total);

   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++)
         if (board_map[c][r] != MAP_MINE)
            board_map[c][r] = count_adjacent_mines(c, r);
}
