// The two grids of a game, mine placement and neighbour counts.
#pragma once

// board_map codes: what a cell holds. 1..8 count the mines around it.
constexpr int MAP_EMPTY = 0;   // no mine around
constexpr int MAP_MINE = 9;
constexpr int MAP_VISITED = 16;   // an empty cell the flood fill has opened, until the next repaint

// board_mask codes: what the player sees of a cell. 1..8 show its count.
constexpr int MASK_OPEN = 0;   // opened, blank
constexpr int MASK_SHOWN_MINE = 9;
constexpr int MASK_PRESSED = 10;
constexpr int MASK_FLAG = 11;
constexpr int MASK_QUESTION = 12;
constexpr int MASK_WRONG_FLAG = 13;
constexpr int MASK_EXPLODED = 14;
constexpr int MASK_COVERED = 15;
constexpr int MASK_VISITED = 16;   // a flood visit mark copied from board_map, until the next repaint

constexpr int NEIGHBOURS = 8;
// Every neighbour walk goes clockwise from the upper left.
constexpr int neighbour_dc[NEIGHBOURS] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int neighbour_dr[NEIGHBOURS] = {-1, -1, -1, 0, 1, 1, 1, 0};

void create_board();
void release_board();
int count_adjacent_mines(int column, int row);
// In-field neighbours of (column, row) whose value in grid is code.
int count_neighbours_holding(int **grid, int code, int column, int row);
int in_field(int column, int row);
