// Shared game state: every subsystem reads and writes these globals.
// Flags are 0 (false) and -1 (true); tick_flag alone uses 1.
#pragma once

#include <allegro.h>

constexpr int LEVEL_CUSTOM = 0;
constexpr int LEVEL_BEGINNER = 1;
constexpr int LEVEL_INTERMEDIATE = 2;
constexpr int LEVEL_EXPERT = 3;

constexpr int RECORD_COUNT = 3;     // one record per preset level
constexpr int NAME_CHARS = 10;      // characters in a record holder's name
constexpr int NEUTRAL_TIME = 999;   // the record time nobody has beaten yet
constexpr const char *NEUTRAL_NAME = "Anonymous";

extern int screen_w;        // wanted graphics mode width in pixels
extern int screen_h;        // wanted graphics mode height in pixels
extern int prev_screen_w;   // mode width to fall back to; 0 until the first switch
extern int prev_screen_h;   // mode height to fall back to

extern int rows;         // cells in a column of the field
extern int cols;         // cells in a row of the field
extern int mine_total;   // mines on the field
extern int level;        // 0 custom, 1 beginner, 2 intermediate, 3 expert

extern int game_lost;        // -1 once a mine exploded
extern int game_won;         // -1 once every safe cell is open
extern int clock_state;      // 0 reset, -1 running
extern int menu_open;        // -1 while a drop-down is shown
extern int quit_requested;   // -1 once ESC or Exit asked to quit

extern int elapsed_seconds;    // value of the game clock
extern int last_time_parity;   // bit 0 of the calendar second last seen by the clock
extern int mines_left;         // mine counter: mines minus flags, never below 0

extern int best_time[RECORD_COUNT];                    // record seconds, indexed by level - 1
extern char best_name[RECORD_COUNT][NAME_CHARS + 1];   // record holders, indexed by level - 1

extern volatile int tick_flag;   // raised to 1 by the 30 ms timer, lowered by the blit

extern int **board_map;    // [column][row]: 0-8 count, 9 mine, 16 flood visit mark
extern int **board_mask;   // [column][row]: what the player sees of each cell

extern DATAFILE *game_data;   // game.dat, loaded for the whole run
extern BITMAP *back_buffer;   // screen_w x screen_h, 8 bits; all drawing goes here
