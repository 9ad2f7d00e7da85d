// Shared game state: every subsystem reads and writes these globals, set by init_game_state at start-up.
// Flags are 0 (false) and -1 (true); tick_flag alone uses 1.
#pragma once

#include <allegro.h>
#include <ctime>

#include "levels.h"

inline int screen_w;        // wanted graphics mode width in pixels
inline int screen_h;        // wanted graphics mode height in pixels
inline int prev_screen_w;   // mode width to fall back to; 0 until the first switch
inline int prev_screen_h;   // mode height to fall back to

inline int rows;         // cells in a column of the field
inline int cols;         // cells in a row of the field
inline int mine_total;   // mines on the field
inline int level;        // LEVEL_CUSTOM or a preset level's number (levels.h)

inline int game_lost;        // -1 once a mine exploded
inline int game_won;         // -1 once every safe cell is open
inline int clock_state;      // 0 reset, -1 running
inline int menu_open;        // -1 while a drop-down is shown
inline int quit_requested;   // -1 once ESC or Exit asked to quit

inline int elapsed_seconds;    // value of the game clock
inline int last_time_parity;   // bit 0 of the calendar second last seen by the clock
inline int mines_left;         // mine counter: mines minus flags, never below 0

inline int best_time[RECORD_COUNT];                    // record seconds, indexed by level - 1
inline char best_name[RECORD_COUNT][NAME_CHARS + 1];   // record holders, indexed by level - 1

inline int save_error;   // why the last save of game.cfg failed, an errno value; 0 once one succeeds

constexpr int TOLD_REASONS = 8;              // more reasons for failed saves than a session meets
inline int told_save_errors[TOLD_REASONS];   // why saves failed, each reason told once; 0 past the last
inline time_t notice_until;                  // calendar second the notice of a failed save goes; 0: none

inline volatile int tick_flag;   // raised to 1 by the 30 ms timer, lowered by the blit

inline int **board_map = nullptr;    // [column][row]: what each cell holds (board.h names the codes)
inline int **board_mask = nullptr;   // [column][row]: what the player sees of each cell

inline DATAFILE *game_data = nullptr;   // game.dat, loaded for the whole run
inline BITMAP *back_buffer = nullptr;   // screen_w x screen_h, 8 bits; all drawing goes here

// The start-up value of every variable above but the grids, the datafile and the back buffer.
void init_game_state();
