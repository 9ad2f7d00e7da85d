#include "board/board.h"
#include "game_state.h"

// Placeholder until this module is written.
void create_board() {}
void release_board() {}
int count_adjacent_mines(int, int) { return 0; }
int in_field(int column, int row) { return (column >= 0 && column < cols && row >= 0 && row < rows) ? -1 : 0; }
