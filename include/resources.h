// The objects of game.dat, reached by index, and the palette indices the code draws with.
#pragma once

#include <allegro.h>
#include <array>

// One row per object of game.dat, in index order: its index, its name in the code, its kind and
// size, and the art tool's call that draws it into `bmp`. The game expands every column but the
// last; only the art tool expands that one, so the game never links the art. The art tool names
// each picture's file after the row's name, as 00_cell_covered.bmp.
// clang-format off
#define GAME_OBJECTS(X)                                                                    \
   X(0,  OBJ_CELL_COVERED,      DAT_BITMAP,  20,  20,  draw_cell_covered(bmp))             \
   X(1,  OBJ_CANCEL_UP,         DAT_BITMAP,  46,  17,  button_picture(bmp, "Cancel", 0))   \
   X(2,  OBJ_CANCEL_DOWN,       DAT_BITMAP,  46,  17,  button_picture(bmp, "Cancel", -1))  \
   X(3,  OBJ_OK_UP,             DAT_BITMAP,  46,  17,  button_picture(bmp, "OK", 0))       \
   X(4,  OBJ_OK_DOWN,           DAT_BITMAP,  46,  17,  button_picture(bmp, "OK", -1))      \
   X(5,  OBJ_CELL_OPEN,         DAT_BITMAP,  20,  20,  draw_cell_open(bmp))                \
   X(6,  OBJ_RESET_UP,          DAT_BITMAP,  92,  17,  button_picture(bmp, "Reset", 0))    \
   X(7,  OBJ_RESET_DOWN,        DAT_BITMAP,  92,  17,  button_picture(bmp, "Reset", -1))   \
   X(8,  OBJ_CHECK_MARK,        DAT_BITMAP,  10,  10,  draw_check_mark(bmp))               \
   X(9,  OBJ_CUSTOM_DIALOG,     DAT_BITMAP,  128, 128, draw_custom_dialog(bmp))            \
   X(10, OBJ_CELL_8,            DAT_BITMAP,  20,  20,  draw_cell_number(bmp, 8))           \
   X(11, OBJ_CELL_5,            DAT_BITMAP,  20,  20,  draw_cell_number(bmp, 5))           \
   X(12, OBJ_CELL_FLAG,         DAT_BITMAP,  20,  20,  draw_cell_flag(bmp))                \
   X(13, OBJ_CELL_4,            DAT_BITMAP,  20,  20,  draw_cell_number(bmp, 4))           \
   X(14, OBJ_GAME_MENU,         DAT_BITMAP,  91,  170, draw_game_menu(bmp))                \
   X(15, OBJ_SECOND_MENU,       DAT_BITMAP,  94,  54,  draw_second_menu(bmp))              \
   X(16, OBJ_LED_0,             DAT_BITMAP,  15,  20,  draw_led_digit(bmp, 0))             \
   X(17, OBJ_LED_1,             DAT_BITMAP,  15,  20,  draw_led_digit(bmp, 1))             \
   X(18, OBJ_LED_2,             DAT_BITMAP,  15,  20,  draw_led_digit(bmp, 2))             \
   X(19, OBJ_LED_3,             DAT_BITMAP,  15,  20,  draw_led_digit(bmp, 3))             \
   X(20, OBJ_LED_4,             DAT_BITMAP,  15,  20,  draw_led_digit(bmp, 4))             \
   X(21, OBJ_LED_5,             DAT_BITMAP,  15,  20,  draw_led_digit(bmp, 5))             \
   X(22, OBJ_LED_6,             DAT_BITMAP,  15,  20,  draw_led_digit(bmp, 6))             \
   X(23, OBJ_LED_7,             DAT_BITMAP,  15,  20,  draw_led_digit(bmp, 7))             \
   X(24, OBJ_LED_8,             DAT_BITMAP,  15,  20,  draw_led_digit(bmp, 8))             \
   X(25, OBJ_LED_9,             DAT_BITMAP,  15,  20,  draw_led_digit(bmp, 9))             \
   X(26, OBJ_LED_BLANK,         DAT_BITMAP,  15,  20,  draw_led_digit(bmp, LED_BLANK))     \
   X(27, OBJ_MENU_BAR,          DAT_BITMAP,  90,  15,  draw_menu_bar(bmp, TITLE_NONE))     \
   X(28, OBJ_CELL_MINE,         DAT_BITMAP,  20,  20,  draw_cell_mine(bmp))                \
   X(29, OBJ_MENU_BAR_FIRST,    DAT_BITMAP,  90,  15,  draw_menu_bar(bmp, TITLE_FIRST))    \
   X(30, OBJ_MENU_BAR_SECOND,   DAT_BITMAP,  90,  15,  draw_menu_bar(bmp, TITLE_SECOND))   \
   X(31, OBJ_PALETTE,           DAT_PALETTE, 0,   0,   draw_palette_swatch(bmp))           \
   X(32, OBJ_CELL_1,            DAT_BITMAP,  20,  20,  draw_cell_number(bmp, 1))           \
   X(33, OBJ_CELL_QUESTION,     DAT_BITMAP,  20,  20,  draw_cell_question(bmp))            \
   X(34, OBJ_BEST_TIMES_DIALOG, DAT_BITMAP,  320, 160, draw_best_times_dialog(bmp))        \
   X(35, OBJ_CELL_EXPLODED,     DAT_BITMAP,  20,  20,  draw_cell_exploded(bmp))            \
   X(36, OBJ_RECORD_DIALOG,     DAT_BITMAP,  250, 100, draw_record_dialog(bmp))            \
   X(37, OBJ_CELL_7,            DAT_BITMAP,  20,  20,  draw_cell_number(bmp, 7))           \
   X(38, OBJ_CELL_6,            DAT_BITMAP,  20,  20,  draw_cell_number(bmp, 6))           \
   X(39, OBJ_FACE_NORMAL,       DAT_BITMAP,  30,  30,  draw_face(bmp, FACE_SMILE))         \
   X(40, OBJ_FACE_CELL_PRESSED, DAT_BITMAP,  30,  30,  draw_face(bmp, FACE_OH))            \
   X(41, OBJ_FACE_PRESSED,      DAT_BITMAP,  30,  30,  draw_face(bmp, FACE_SMILE_PRESSED)) \
   X(42, OBJ_FACE_LOST,         DAT_BITMAP,  30,  30,  draw_face(bmp, FACE_LOST))          \
   X(43, OBJ_FACE_WON,          DAT_BITMAP,  30,  30,  draw_face(bmp, FACE_WON))           \
   X(44, OBJ_CELL_3,            DAT_BITMAP,  20,  20,  draw_cell_number(bmp, 3))           \
   X(45, OBJ_CELL_2,            DAT_BITMAP,  20,  20,  draw_cell_number(bmp, 2))           \
   X(46, OBJ_CELL_WRONG_FLAG,   DAT_BITMAP,  20,  20,  draw_cell_wrong_flag(bmp))

enum game_object {
#define OBJECT_INDEX(index, name, kind, w, h, art) name = (index),
   GAME_OBJECTS(OBJECT_INDEX)
#undef OBJECT_INDEX
   OBJ_COUNT
};
// clang-format on

struct catalogue_entry {
   int index;
   int type;           // DAT_BITMAP or DAT_PALETTE
   int w, h;           // bitmap size; 0 for the palette
   const char *name;   // as the code spells it
};

// Kind and size of every object, by index: the art tool builds to it and start-up checks it.
constexpr std::array<catalogue_entry, OBJ_COUNT> catalogue = {{
#define CATALOGUE_ENTRY(index, name, kind, w, h, art) {index, kind, w, h, #name},
    GAME_OBJECTS(CATALOGUE_ENTRY)
#undef CATALOGUE_ENTRY
}};

constexpr int catalogue_in_index_order()
{
   for (int i = 0; i < OBJ_COUNT; i++) {
      if (catalogue[i].index != i)
         return 0;
   }
   return -1;
}
static_assert(catalogue_in_index_order(), "every index from 0 up has one row, in order");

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
