#include "game_state.h"

int screen_w = 800;
int screen_h = 600;
int prev_screen_w = 0;
int prev_screen_h = 0;

int rows = 16;
int cols = 30;
int mine_total = 15;
int level = LEVEL_BEGINNER;

int game_lost = 0;
int game_won = 0;
int clock_state = 0;
int menu_open = 0;
int quit_requested = 0;

int elapsed_seconds = 0;
int last_time_parity = 0;
int mines_left = 0;

int best_time[RECORD_COUNT] = {NEUTRAL_TIME, NEUTRAL_TIME, NEUTRAL_TIME};
char best_name[RECORD_COUNT][NAME_CHARS + 1] = {"Anonymous", "Anonymous", "Anonymous"};

volatile int tick_flag = 0;

int **board_map = nullptr;
int **board_mask = nullptr;

DATAFILE *game_data = nullptr;
BITMAP *back_buffer = nullptr;
