// Window geometry in back-buffer pixels; rectangles have inclusive corners.
#pragma once

#include "game_state.h"

constexpr int CELL_SIZE = 20;             // a cell is a square picture of this side
constexpr int FIELD_LEFT = 5;             // x of the left edge of cell column 0
constexpr int FIELD_TOP = 51;             // y of the top edge of cell row 0
constexpr int FRAME_RIGHT_MARGIN = 10;    // window right edge = cols * CELL_SIZE + this
constexpr int FRAME_BOTTOM_MARGIN = 55;   // window bottom edge = rows * CELL_SIZE + this

constexpr int FRAME_TOP = 15;   // first row of the window frame
constexpr int PANEL_LEFT = 2;   // the panel starts inside the two-pixel frame
constexpr int PANEL_TOP = 17;
constexpr int FRAME_EDGE = 2;   // frame edges are two pixels wide

constexpr int FACE_Y = 19;      // top of the face button picture
constexpr int FACE_SIZE = 30;   // the face picture is square

constexpr int LED_Y = 24;              // top of both LED displays
constexpr int MINE_COUNTER_X = 5;      // left of the mine counter
constexpr int CLOCK_FROM_RIGHT = 50;   // the clock starts this far left of the window's right edge
constexpr int LED_DIGIT_W = 15;
constexpr int LED_DIGIT_H = 20;
constexpr int LED_DIGITS = 3;

inline int window_right() { return cols * CELL_SIZE + FRAME_RIGHT_MARGIN; }
inline int window_bottom() { return rows * CELL_SIZE + FRAME_BOTTOM_MARGIN; }
inline int face_x() { return window_right() / 2 - FACE_SIZE / 2; }
inline int cell_x(int c) { return FIELD_LEFT + CELL_SIZE * c; }
inline int cell_y(int r) { return FIELD_TOP + CELL_SIZE * r; }

// The pointer's hit area lies one pixel right of and below the drawn tiles.
inline int over_board(int x, int y)
{
   return (x > FIELD_LEFT && x <= cols * CELL_SIZE + FIELD_LEFT && y > FIELD_TOP &&
           y <= rows * CELL_SIZE + FIELD_TOP)
              ? -1
              : 0;
}
inline int pointer_column(int x) { return (x - FIELD_LEFT - 1) / CELL_SIZE; }
inline int pointer_row(int y) { return (y - FIELD_TOP - 1) / CELL_SIZE; }

// Dialog picture buttons: under the pointer when bx < x <= bx + w and by < y <= by + h.
inline int over_button(int bx, int by, int w, int h, int x, int y)
{
   return (x > bx && x <= bx + w && y > by && y <= by + h) ? -1 : 0;
}
