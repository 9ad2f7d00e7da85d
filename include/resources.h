// The objects of game.dat, reached by index, and the palette indices the code draws with.
#pragma once

#include <allegro.h>
#include <array>

#include "game_state.h"

enum game_object {
   OBJ_CELL_COVERED = 0,
   OBJ_CANCEL_UP = 1,
   OBJ_CANCEL_DOWN = 2,
   OBJ_OK_UP = 3,
   OBJ_OK_DOWN = 4,
   OBJ_CELL_OPEN = 5,
   OBJ_RESET_UP = 6,
   OBJ_RESET_DOWN = 7,
   OBJ_CHECK_MARK = 8,
   OBJ_CUSTOM_DIALOG = 9,
   OBJ_CELL_8 = 10,
   OBJ_CELL_5 = 11,
   OBJ_CELL_FLAG = 12,
   OBJ_CELL_4 = 13,
   OBJ_GAME_MENU = 14,
   OBJ_SECOND_MENU = 15,
   OBJ_LED_0 = 16,   // LED digits 0..9 are 16..25
   OBJ_LED_BLANK = 26,
   OBJ_MENU_BAR = 27,
   OBJ_CELL_MINE = 28,
   OBJ_MENU_BAR_FIRST = 29,
   OBJ_MENU_BAR_SECOND = 30,
   OBJ_PALETTE = 31,
   OBJ_CELL_1 = 32,
   OBJ_CELL_QUESTION = 33,
   OBJ_BEST_TIMES_DIALOG = 34,
   OBJ_CELL_EXPLODED = 35,
   OBJ_RECORD_DIALOG = 36,
   OBJ_CELL_7 = 37,
   OBJ_CELL_6 = 38,
   OBJ_FACE_NORMAL = 39,
   OBJ_FACE_CELL_PRESSED = 40,
   OBJ_FACE_PRESSED = 41,
   OBJ_FACE_LOST = 42,
   OBJ_FACE_WON = 43,
   OBJ_CELL_3 = 44,
   OBJ_CELL_2 = 45,
   OBJ_CELL_WRONG_FLAG = 46,
   OBJ_COUNT = 47
};

enum game_colour {
   COL_BLACK = 0,   // cleared screen, text background, drop-down transparency
   COL_TYPED_NAME = 1,
   COL_DIALOG_TEXT = 2,
   COL_MENU_TEXT = 10,   // also erases the custom dialog's cursor
   COL_MENU_LIT_BACK = 11,
   COL_DARK_EDGE = 16,
   COL_LIGHT_EDGE = 21,
   COL_CURSOR = 26,
   COL_PANEL = 27
};

struct catalogue_entry {
   int type;   // DAT_BITMAP or DAT_PALETTE
   int w, h;   // bitmap size; 0 for the palette
};

// Kind and size of every object, by index: the art tool builds to it and start-up checks it.
constexpr std::array<catalogue_entry, OBJ_COUNT> catalogue = {{
    {DAT_BITMAP, 20, 20},     // 0 covered cell
    {DAT_BITMAP, 46, 17},     // 1 cancel raised
    {DAT_BITMAP, 46, 17},     // 2 cancel pressed
    {DAT_BITMAP, 46, 17},     // 3 OK raised
    {DAT_BITMAP, 46, 17},     // 4 OK pressed
    {DAT_BITMAP, 20, 20},     // 5 opened cell
    {DAT_BITMAP, 92, 17},     // 6 reset raised
    {DAT_BITMAP, 92, 17},     // 7 reset pressed
    {DAT_BITMAP, 10, 10},     // 8 check mark
    {DAT_BITMAP, 128, 128},   // 9 custom field dialog
    {DAT_BITMAP, 20, 20},     // 10 cell 8
    {DAT_BITMAP, 20, 20},     // 11 cell 5
    {DAT_BITMAP, 20, 20},     // 12 flag
    {DAT_BITMAP, 20, 20},     // 13 cell 4
    {DAT_BITMAP, 91, 170},    // 14 game menu
    {DAT_BITMAP, 94, 54},     // 15 second menu
    {DAT_BITMAP, 15, 20},     // 16 LED 0
    {DAT_BITMAP, 15, 20},     // 17 LED 1
    {DAT_BITMAP, 15, 20},     // 18 LED 2
    {DAT_BITMAP, 15, 20},     // 19 LED 3
    {DAT_BITMAP, 15, 20},     // 20 LED 4
    {DAT_BITMAP, 15, 20},     // 21 LED 5
    {DAT_BITMAP, 15, 20},     // 22 LED 6
    {DAT_BITMAP, 15, 20},     // 23 LED 7
    {DAT_BITMAP, 15, 20},     // 24 LED 8
    {DAT_BITMAP, 15, 20},     // 25 LED 9
    {DAT_BITMAP, 15, 20},     // 26 LED blank
    {DAT_BITMAP, 90, 15},     // 27 menu bar
    {DAT_BITMAP, 20, 20},     // 28 mine
    {DAT_BITMAP, 90, 15},     // 29 menu bar, first title lit
    {DAT_BITMAP, 90, 15},     // 30 menu bar, second title lit
    {DAT_PALETTE, 0, 0},      // 31 palette
    {DAT_BITMAP, 20, 20},     // 32 cell 1
    {DAT_BITMAP, 20, 20},     // 33 question mark
    {DAT_BITMAP, 320, 160},   // 34 best-times dialog
    {DAT_BITMAP, 20, 20},     // 35 exploded mine
    {DAT_BITMAP, 250, 100},   // 36 new-record dialog
    {DAT_BITMAP, 20, 20},     // 37 cell 7
    {DAT_BITMAP, 20, 20},     // 38 cell 6
    {DAT_BITMAP, 30, 30},     // 39 face normal
    {DAT_BITMAP, 30, 30},     // 40 face while a cell is pressed
    {DAT_BITMAP, 30, 30},     // 41 face button pressed
    {DAT_BITMAP, 30, 30},     // 42 face lost
    {DAT_BITMAP, 30, 30},     // 43 face won
    {DAT_BITMAP, 20, 20},     // 44 cell 3
    {DAT_BITMAP, 20, 20},     // 45 cell 2
    {DAT_BITMAP, 20, 20},     // 46 wrong flag
}};

inline BITMAP *picture(int index) { return static_cast<BITMAP *>(game_data[index].dat); }
