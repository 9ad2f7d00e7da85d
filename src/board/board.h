// The two grids of a game, mine placement and neighbour counts.
#pragma once

constexpr int CODE_MINE = 9;         // board_map: a mine
constexpr int CODE_VISITED = 16;     // board_map: opened by the flood; board_mask: its transient copy
constexpr int CODE_SHOWN_MINE = 9;   // board_mask codes
constexpr int CODE_PRESSED = 10;
constexpr int CODE_FLAG = 11;
constexpr int CODE_QUESTION = 12;
constexpr int CODE_WRONG_FLAG = 13;
constexpr int CODE_EXPLODED = 14;
constexpr int CODE_COVERED = 15;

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
