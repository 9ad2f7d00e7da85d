// Where the menus and dialogs of game.dat put what the game hit-tests, prints and erases: the art
// tool draws the pictures from these numbers and the game uses the same ones over them. Pixels
// from the picture's top-left corner (a dialog's for the dialogs); rectangles have inclusive corners.
#pragma once

#include <array>

#include "levels.h"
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
constexpr box SECOND_TITLE = {43, 0, 80, TITLE_HIT_BOTTOM};
// The pointer is handed to the menu bar anywhere on the two titles.
constexpr box MENU_TITLES = {FIRST_TITLE.x1, 0, SECOND_TITLE.x2, TITLE_HIT_BOTTOM};

// A drop-down row is chosen while the pointer is in `hit`, and then `lit` is recoloured; its label
// stands in the middle of the lit rows, and a gap between two rows holds a separating groove.
struct menu_row {
   box hit;
   box lit;
   const char *label;
};

// Which of the two drop-downs, as the menu commands number them.
constexpr int GAME_MENU = 1;
constexpr int SECOND_MENU = 2;

enum menu_command {
   NEW_GAME_COMMAND,
   LEVEL_COMMAND,
   CUSTOM_COMMAND,
   MODE_COMMAND,
   BEST_TIMES_COMMAND,
   EXIT_COMMAND
};

constexpr int NO_CHECK = -1;

// A game menu row and what it does. A level row and the custom field's are checked while their
// level is in force; a screen mode row, labelled with its size, while its width is, and it holds
// the largest custom field whose window that screen shows whole.
struct game_menu_row {
   menu_row row;
   int command;
   int check_y;   // where the check mark goes, or NO_CHECK
   int level;
   int screen_w, screen_h;
   int most_cols, most_rows;
   int first_run;   // -1 for the screen mode a first run opens with
};

// A preset level's row, labelled with its name.
constexpr game_menu_row level_menu_row(box hit, box lit, int check_y, const preset_level &preset)
{
   return {{hit, lit, preset.name}, LEVEL_COMMAND, check_y, preset.level, 0, 0, 0, 0, 0};
}

// Counts as inside the open game menu: it reaches five rows below the picture.
constexpr box GAME_MENU_AREA = {0, MENU_BAR_H, 89, 174};

// In command order. The first row is hit only where it is lit, the others up to the box's edge.
// A level row takes its label and level from the preset's row in levels.h.
// clang-format off
constexpr std::array<game_menu_row, 10> game_menu_rows = {{
 // {hit,                 lit,                 label},         command,            check_y,  level,               mode,       most cells
    {{{0, 17, 86, 29},   {0, 17, 86, 29},   "New"},          NEW_GAME_COMMAND,   NO_CHECK, 0,                   0,    0,    0,  0,  0},
    level_menu_row({0, 32, 89, 46}, {0, 32, 86, 46}, 34, preset_of(LEVEL_BEGINNER)),
    level_menu_row({0, 47, 89, 61}, {0, 47, 86, 61}, 49, preset_of(LEVEL_INTERMEDIATE)),
    level_menu_row({0, 62, 89, 76}, {0, 62, 86, 76}, 64, preset_of(LEVEL_EXPERT)),
    {{{0, 77, 89, 89},   {0, 77, 86, 89},   "Custom..."},    CUSTOM_COMMAND,     79,       LEVEL_CUSTOM,        0,    0,    0,  0,  0},
    {{{0, 92, 89, 105},  {0, 92, 86, 105},  nullptr},        MODE_COMMAND,       94,       0,                   640,  480,  31, 21, 0},
    {{{0, 106, 89, 120}, {0, 106, 86, 120}, nullptr},        MODE_COMMAND,       109,      0,                   800,  600,  39, 27, -1},
    {{{0, 121, 89, 135}, {0, 121, 86, 135}, nullptr},        MODE_COMMAND,       125,      0,                   1024, 768,  50, 35, 0},
    {{{0, 138, 89, 150}, {0, 138, 86, 150}, "Best times..."},BEST_TIMES_COMMAND, NO_CHECK, 0,                   0,    0,    0,  0,  0},
    {{{0, 153, 89, 165}, {0, 153, 86, 165}, "Exit"},         EXIT_COMMAND,       NO_CHECK, 0,                   0,    0,    0,  0,  0},
}};
// clang-format on

constexpr int is_mode_row(const game_menu_row &r) { return r.command == MODE_COMMAND ? -1 : 0; }

// The screen mode row that `better` prefers to every other.
template <typename Better> constexpr const game_menu_row &chosen_mode(Better better)
{
   size_t chosen = 0;
   while (!is_mode_row(game_menu_rows[chosen]))
      chosen++;
   for (size_t i = chosen + 1; i < game_menu_rows.size(); i++)
      if (is_mode_row(game_menu_rows[i]) && better(game_menu_rows[i], game_menu_rows[chosen]))
         chosen = i;
   return game_menu_rows[chosen];
}

// The screen mode a first run opens with, and the widest, which takes the largest custom field.
constexpr const game_menu_row &first_run_mode()
{
   return chosen_mode([](const game_menu_row &r, const game_menu_row &) { return r.first_run != 0; });
}
constexpr const game_menu_row &widest_mode()
{
   return chosen_mode(
       [](const game_menu_row &r, const game_menu_row &than) { return r.screen_w > than.screen_w; });
}
static_assert(is_mode_row(first_run_mode()), "one screen mode is the first run's");

// -1 when the game menu offers a screen mode of this size.
constexpr int is_game_mode(int w, int h)
{
   for (const game_menu_row &r : game_menu_rows)
      if (is_mode_row(r) && r.screen_w == w && r.screen_h == h)
         return -1;
   return 0;
}

constexpr box SECOND_MENU_AREA = {43, MENU_BAR_H, 94, 54};

constexpr std::array<menu_row, 2> second_menu_rows = {{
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

// A custom field has at least this many cells a side and, on each screen, at most as many as the
// screen mode's row allows.
constexpr int FEWEST_CELLS_A_SIDE = 7;

// The largest custom field of all.
constexpr int MOST_COLS = widest_mode().most_cols;
constexpr int MOST_ROWS = widest_mode().most_rows;

// A preset field is one the custom dialog could make on every screen, so each screen shows it whole.
constexpr int presets_fit_every_mode()
{
   for (const preset_level &preset : preset_levels)
      for (const game_menu_row &r : game_menu_rows)
         if (is_mode_row(r) && (preset.cols < FEWEST_CELLS_A_SIDE || preset.rows < FEWEST_CELLS_A_SIDE ||
                                preset.cols > r.most_cols || preset.rows > r.most_rows || preset.mines < 1 ||
                                preset.mines > preset.cols * preset.rows))
            return 0;
   return -1;
}
static_assert(presets_fit_every_mode(), "every screen mode shows every preset field whole");

// Best-times dialog: one record line a level, which the background labels with the level's name.
struct record_line {
   int y;
   int level;
};

constexpr int RECORD_LINE_X = 110;
constexpr std::array<record_line, RECORD_COUNT> record_lines = {{
    {38, LEVEL_BEGINNER},
    {63, LEVEL_INTERMEDIATE},
    {86, LEVEL_EXPERT},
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
