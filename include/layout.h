// Where the menus and dialogs of game.dat put what the game hit-tests, prints and erases: the art
// tool draws the pictures from these numbers and the game uses the same ones over them. Pixels
// from the picture's top-left corner (a dialog's for the dialogs); rectangles have inclusive corners.
#pragma once

#include <array>

#include "game_state.h"
#include "resources.h"

struct box {
   int x1, y1, x2, y2;
};

// The menu bar picture stands at (0, 0); the menu strip right of it is as high.
constexpr int MENU_BAR_W = catalogue[OBJ_MENU_BAR].w;
constexpr int MENU_BAR_H = catalogue[OBJ_MENU_BAR].h;
constexpr int MENU_BAR_BOTTOM = MENU_BAR_H - 1;

// The bar pictures light a title over its columns; the pointer is on a title one row lower too.
constexpr int TITLE_HIT_BOTTOM = MENU_BAR_H;
constexpr box FIRST_TITLE = {0, 0, 42, TITLE_HIT_BOTTOM};
constexpr box HELP_TITLE = {43, 0, 80, TITLE_HIT_BOTTOM};
// The pointer is handed to the menu bar anywhere on the two titles.
constexpr box MENU_TITLES = {FIRST_TITLE.x1, 0, HELP_TITLE.x2, TITLE_HIT_BOTTOM};

// A drop-down row is chosen while the pointer is in `hit`, and then `lit` is recoloured; its label
// stands in the middle of the lit rows, and a gap between two rows holds a separating groove.
struct menu_row {
   box hit;
   box lit;
   const char *label;
};

// Counts as inside the open game menu: it reaches five rows below the picture.
constexpr box GAME_MENU_AREA = {0, MENU_BAR_H, 89, 174};

// hit, lit, label; in command order. The first row is hit only where it is lit.
constexpr std::array<menu_row, 10> game_menu_rows = {{
    {{0, 17, 86, 29}, {0, 17, 86, 29}, "New"},
    {{0, 32, 89, 46}, {0, 32, 86, 46}, "Beginner"},
    {{0, 47, 89, 61}, {0, 47, 86, 61}, "Intermediate"},
    {{0, 62, 89, 76}, {0, 62, 86, 76}, "Expert"},
    {{0, 77, 89, 89}, {0, 77, 86, 89}, "Custom..."},
    {{0, 92, 89, 105}, {0, 92, 86, 105}, "640x480"},
    {{0, 106, 89, 120}, {0, 106, 86, 120}, "800x600"},
    {{0, 121, 89, 135}, {0, 121, 86, 135}, "1024x768"},
    {{0, 138, 89, 150}, {0, 138, 86, 150}, "Best times..."},
    {{0, 153, 89, 165}, {0, 153, 86, 165}, "Exit"},
}};

constexpr box HELP_MENU_AREA = {43, MENU_BAR_H, 94, 54};

constexpr std::array<menu_row, 2> help_menu_rows = {{
    {{45, 17, 87, 29}, {45, 17, 87, 29}, "Ver. 1.0"},
    {{45, 32, 87, 45}, {45, 32, 87, 45}, "Enjoy!"},
}};

// The check mark is blitted at this x, over the game menu's left edge.
constexpr int CHECK_X = 1;

// Custom field dialog. A field's box is where a click selects it; the game prints the digits in
// it, draws its cursor line left of them and erases that line in the box's own colour.
constexpr int CUSTOM_FIELD_LEFT = 60;
constexpr int CUSTOM_FIELD_RIGHT = 93;
constexpr int CUSTOM_TEXT_X = 64;
constexpr int CUSTOM_CURSOR_X = 62;
constexpr int CUSTOM_CURSOR_LENGTH = 10;

struct custom_field {
   const char *label;
   int label_y;   // top of the label's capitals, level with the box
   int length;    // most characters
   int area_top, area_bottom;
   int cursor_top;
   int text_y;
   int blank_x, blank_y;   // where Delete prints its spaces
};

enum { ROWS_FIELD, COLUMNS_FIELD, MINES_FIELD, FIELD_COUNT };

// label, label_y, length, area_top, area_bottom, cursor_top, text_y, blank_x, blank_y
constexpr std::array<custom_field, FIELD_COUNT> custom_fields = {{
    {"Rows", 10, 2, 7, 19, 8, 9, 64, 9},
    {"Columns", 29, 2, 27, 38, 27, 28, 63, 28},
    {"Mines", 47, 3, 45, 56, 45, 47, 63, 46},
}};

constexpr int CUSTOM_OK_X = 10;
constexpr int CUSTOM_CANCEL_X = 70;
constexpr int CUSTOM_BUTTONS_Y = 100;

// A custom field has at least this many cells a side and, on each screen, at most as many as keep
// the window on it.
constexpr int FEWEST_CELLS_A_SIDE = 7;

struct size_limit {
   int screen_w;
   int most_cols, most_rows;
};

constexpr std::array<size_limit, 3> custom_limits = {{{640, 31, 21}, {800, 39, 27}, {1024, 50, 35}}};
constexpr int MOST_COLS = custom_limits.back().most_cols;   // on the widest screen
constexpr int MOST_ROWS = custom_limits.back().most_rows;

// Best-times dialog: one record line a level, which the background labels with the level's name.
struct record_line {
   int y;
   const char *level;
};

constexpr int RECORD_LINE_X = 110;
constexpr std::array<record_line, RECORD_COUNT> record_lines = {{
    {38, "Beginner"},
    {63, "Intermediate"},
    {86, "Expert"},
}};

// Every line covers the same 24 character cells, so a reprint wipes the one before.
constexpr const char *RECORD_LINE_FORMAT = "%-3d seconds   %-10s";
constexpr int RECORD_LINE_CHARS = 24;

constexpr int BEST_TIMES_RESET_X = 60;
constexpr int BEST_TIMES_OK_X = 200;
constexpr int BEST_TIMES_BUTTONS_Y = 120;

// New-record dialog: three message lines of at most 29 characters, and the name being typed, with
// its cursor line left of it.
constexpr int NEW_RECORD_MESSAGE_X = 7;
constexpr std::array<int, 3> new_record_message_y = {22, 32, 42};
constexpr int NEW_RECORD_MESSAGE_CHARS = 29;
constexpr int NEW_RECORD_NAME_X = 17;
constexpr int NEW_RECORD_NAME_Y = 61;
constexpr const char *NAME_BLANKS = "            ";   // wider than any name, with room to spare
constexpr int NEW_RECORD_CURSOR_X = 15;
constexpr int NEW_RECORD_CURSOR_TOP = 60;
constexpr int NEW_RECORD_CURSOR_BOTTOM = 69;

constexpr int NEW_RECORD_OK_X = 5;
constexpr int NEW_RECORD_OK_Y = 79;
