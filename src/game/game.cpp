#include "game/game.h"

#include <cstring>

#include "board/board.h"
#include "board/opening.h"
#include "board/rules.h"
#include "config/settings.h"
#include "dialogs/custom_dialog.h"
#include "dialogs/records_dialogs.h"
#include "frame/frame.h"
#include "game_state.h"
#include "geometry.h"
#include "levels.h"
#include "mouse_buttons.h"
#include "platform/video.h"
#include "resources.h"
#include "view/draw.h"
#include "view/field.h"

void start_field()
{
   if (is_preset_level(level)) {
      const preset_level &preset = preset_of(level);
      cols = preset.cols;
      rows = preset.rows;
      mine_total = preset.mines;
   }
   mines_left = mine_total;

   draw_hidden(paint_new_field);
   pump_frame();
}

// The name being typed for the record being taken; -1 in record_open while its dialog is open.
static char typed_name[NAME_CHARS + 1];
static int record_open = 0;

static void store_record(const char *name)
{
   best_time[level - 1] = elapsed_seconds;
   strcpy(best_name[level - 1], name);
}

static void take_record()
{
   typed_name[0] = '\0';
   record_open = -1;
   int accepted = new_record_dialog(typed_name);
   record_open = 0;
   if (!accepted)
      return;
   store_record(typed_name);
   save_settings();
   redraw_cleared_field();
}

void keep_record_being_taken()
{
   if (record_open)
      store_record(typed_name[0] != '\0' ? typed_name : NEUTRAL_NAME);
   record_open = 0;
}

// Another copy may have saved a faster time or reset the records meanwhile: a win is judged against
// the records all copies share, read once as the win is first seen rather than at every repaint.
static int beats_record(int verdict)
{
   if (verdict == FIELD_WON_NOW)
      share_records();
   return elapsed_seconds < best_time[level - 1] ? -1 : 0;
}

void redraw_field()
{
   draw_hidden(
       [] {
          paint_field();
          int verdict = judge_field();
          if (verdict == FIELD_IN_PLAY)
             return;
          draw_picture(OBJ_FACE_WON, face_x(), FACE_Y);
          if (is_preset_level(level) && beats_record(verdict))
             take_record();
       },
       back_buffer);
}

// A dialog leaves its picture on the back buffer; the field is drawn again on a cleared one.
void redraw_cleared_field()
{
   clear_window();
   redraw_field();
}

// start_field applies the level's size, so the grids of a new size are made after it.
void start_first_game()
{
   start_field();
   create_board();
}

static void clear_game_flags()
{
   game_lost = 0;
   game_won = 0;
   clock_state = 0;
}

void start_new_game()
{
   clear_game_flags();
   create_board();
   start_field();
}

static void start_game_of_new_size(int new_level)
{
   clear_game_flags();
   level = new_level;
   clear_window();
   start_first_game();
}

void change_level(int chosen)
{
   if (level != chosen)
      start_game_of_new_size(chosen);
}

void choose_custom_field()
{
   if (custom_field_dialog())
      start_game_of_new_size(LEVEL_CUSTOM);
   else
      redraw_cleared_field();
}

void show_best_times()
{
   share_records();
   best_times_dialog();
   redraw_cleared_field();
}

static void open_cell(int column, int row)
{
   int code = board_map[column][row];

   if (code == MAP_EMPTY) {
      flood_open(column, row);
   }
   else if (code >= 1 && code <= NEIGHBOURS) {
      board_mask[column][row] = code;
   }
   else if (code == MAP_MINE) {
      explode_mine(column, row);
      reveal_mines();
   }
}

static void cycle_mark(int column, int row)
{
   int &mask = board_mask[column][row];

   if (mask == MASK_COVERED)
      mask = MASK_FLAG;
   else if (mask == MASK_FLAG)
      mask = MASK_QUESTION;
   else if (mask == MASK_QUESTION)
      mask = MASK_COVERED;
}

static void chord(int column, int row)
{
   if (count_adjacent_flags(column, row) == board_map[column][row] && board_mask[column][row] != MASK_COVERED)
      chord_open(column, row);
}

// The buttons of a finished gesture: a left click opens, a right click marks, a chord opens around.
void play_move(int button, int column, int row)
{
   clock_state = -1;
   if (in_field(column, row)) {
      if (button == BUTTON_LEFT)
         open_cell(column, row);
      else if (button == BUTTON_RIGHT)
         cycle_mark(column, row);
      else if (button == (BUTTON_LEFT | BUTTON_RIGHT) || button == BUTTON_MIDDLE)
         chord(column, row);
   }
   redraw_field();
}

// The game in progress goes on in the new mode, or in the old one if the display refuses it.
void change_mode(int w, int h)
{
   if (screen_w == w)
      return;
   prev_screen_w = screen_w;
   prev_screen_h = screen_h;
   if (switch_video_mode(w, h, prev_screen_w, prev_screen_h, &back_buffer, game_palette())) {
      screen_w = w;
      screen_h = h;
   }
   redraw_field();
   show_mouse(screen);
}
