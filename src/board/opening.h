// The rules that open cells: pressed display, flood fill, chord and the reveal after a loss.
#pragma once

void press_neighbours(int column, int row);
void flood_open(int column, int row);
int count_adjacent_flags(int column, int row);
void chord_open(int column, int row);
void reveal_mines();
