#include "board/opening.h"

// Placeholder until this module is written.
void press_neighbours(int, int) {}
void flood_open(int, int) {}
int count_adjacent_flags(int, int) { return 0; }
void chord_open(int, int) {}
void reveal_mines() {}
