#include "dialogs/custom_dialog.h"

#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "game_state.h"
#include "geometry.h"
#include "layout.h"
#include "mouse_buttons.h"
#include "platform/mouse.h"
#include "resources.h"
#include "view/draw.h"

static constexpr int DIALOG_SIZE = catalogue[OBJ_CUSTOM_DIALOG].w;   // a square, centred on the screen

static constexpr int BUTTON_W = catalogue[OBJ_OK_UP].w;
static constexpr int BUTTON_H = catalogue[OBJ_OK_UP].h;

// Every text buffer is sized by this, so no other entry of custom_fields may have a greater
// length.
static constexpr int MOST_DIGITS = custom_fields[MINES_FIELD].length;   // the longest field
static constexpr unsigned CHARACTER_BITS = 0xff;   // readkey() keeps the character in its low byte

static void draw_cursor(int x, int top, int colour)
{
   draw_hidden([&] { vline(back_buffer, x, top, top + CUSTOM_CURSOR_LENGTH - 1, colour); });
}

// The black background lets a reprint cover the old characters, but only as far as the new text
// reaches.
static void print_field(int x, int y, const char *text)
{
   draw_hidden([&] { textprintf_ex(back_buffer, font, x, y, COL_DIALOG_TEXT, COL_BLACK, "%s", text); });
}

// Shows the button pressed until the left button goes up; non-zero if it went up over the button.
static int press_button(int raised, int pressed, int bx, int by)
{
   draw_hidden([&] { draw_picture(pressed, bx, by); });
   while (pointer_buttons() == BUTTON_LEFT)
      pump_frame();
   draw_hidden([&] { draw_picture(raised, bx, by); });
   return over_button(bx, by, BUTTON_W, BUTTON_H, pointer_x(), pointer_y());
}

// Digits are appended while they fit; otherwise, with Delete held, the first character goes.
static void type_key(char *text, const custom_field &f, int x, int y)
{
   // readkey() waits when no key is queued, so the caller checks keypressed() first.
   int c = readkey() & CHARACTER_BITS;
   int used = static_cast<int>(strlen(text));

   if (c >= '0' && c <= '9' && used < f.length) {
      text[used] = static_cast<char>(c);
      text[used + 1] = '\0';
   }
   else if (key[KEY_DEL] && used > 0) {
      // Moving `used` bytes takes the closing zero along: "12" has used 2, so '2' and the zero
      // move, leaving "2".
      memmove(text, text + 1, used);
      // The shortened text is printed over the old one, so its last place is blanked first.
      char blanks[MOST_DIGITS + 1] = {};
      memset(blanks, ' ', f.length);
      print_field(x + f.blank_x, y + f.blank_y, blanks);
   }
}

static void apply_values(const char *rows_text, const char *cols_text, const char *mines_text)
{
   // An empty text converts to 0, which the lower limits below raise to FEWEST_CELLS_A_SIDE, or to
   // 1 for the mines.
   int new_cols = atoi(cols_text);
   int new_rows = atoi(rows_text);
   int new_mines = atoi(mines_text);

   for (const game_menu_row &mode : game_menu_rows)
      if (is_mode_row(mode) && screen_w == mode.screen_w) {
         if (new_cols > mode.most_cols)
            new_cols = mode.most_cols;
         if (new_rows > mode.most_rows)
            new_rows = mode.most_rows;
      }
   if (new_cols < FEWEST_CELLS_A_SIDE)
      new_cols = FEWEST_CELLS_A_SIDE;
   if (new_rows < FEWEST_CELLS_A_SIDE)
      new_rows = FEWEST_CELLS_A_SIDE;
   // Comes after both sides are final, since the limit is their product: with sides of 10 and 10,
   // 150 mines become 100.
   if (new_mines > new_rows * new_cols)
      new_mines = new_rows * new_cols;
   if (new_mines <= 0)
      new_mines = 1;

   cols = new_cols;
   rows = new_rows;
   mine_total = new_mines;
}

int custom_field_dialog()
{
   const int x = screen_w / 2 - DIALOG_SIZE / 2;
   const int y = screen_h / 2 - DIALOG_SIZE / 2;
   char texts[FIELD_COUNT][MOST_DIGITS + 1] = {};
   int selected = ROWS_FIELD;

   draw_hidden([&] {
      draw_picture(OBJ_CUSTOM_DIALOG, x, y);
      draw_picture(OBJ_OK_UP, x + CUSTOM_OK_X, y + CUSTOM_BUTTONS_Y);
      draw_picture(OBJ_CANCEL_UP, x + CUSTOM_CANCEL_X, y + CUSTOM_BUTTONS_Y);
   });

   for (;;) {
      for (int i = 0; i < FIELD_COUNT; i++)
         if (pointer_buttons() == BUTTON_LEFT && pointer_x() >= x + CUSTOM_FIELD_LEFT &&
             pointer_x() <= x + CUSTOM_FIELD_RIGHT && pointer_y() >= y + custom_fields[i].area_top &&
             pointer_y() <= y + custom_fields[i].area_bottom) {
            draw_cursor(x + CUSTOM_CURSOR_X, y + custom_fields[selected].cursor_top, COL_MENU_TEXT);
            selected = i;
         }
      draw_cursor(x + CUSTOM_CURSOR_X, y + custom_fields[selected].cursor_top, COL_CURSOR);

      if (keypressed())
         type_key(texts[selected], custom_fields[selected], x, y);

      if (pointer_buttons() == BUTTON_LEFT &&
          over_button(x + CUSTOM_OK_X, y + CUSTOM_BUTTONS_Y, BUTTON_W, BUTTON_H, pointer_x(), pointer_y()) &&
          press_button(OBJ_OK_UP, OBJ_OK_DOWN, x + CUSTOM_OK_X, y + CUSTOM_BUTTONS_Y)) {
         apply_values(texts[ROWS_FIELD], texts[COLUMNS_FIELD], texts[MINES_FIELD]);
         return -1;
      }
      if (pointer_buttons() == BUTTON_LEFT &&
          over_button(x + CUSTOM_CANCEL_X, y + CUSTOM_BUTTONS_Y, BUTTON_W, BUTTON_H, pointer_x(),
                      pointer_y()) &&
          press_button(OBJ_CANCEL_UP, OBJ_CANCEL_DOWN, x + CUSTOM_CANCEL_X, y + CUSTOM_BUTTONS_Y))
         return 0;

      for (int i = 0; i < FIELD_COUNT; i++)
         print_field(x + CUSTOM_TEXT_X, y + custom_fields[i].text_y, texts[i]);
      pump_frame();
   }
}
