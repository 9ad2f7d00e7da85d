#include "dialogs/records_dialogs.h"

#include <cctype>
#include <cstring>
#include <string>

#include "config/settings.h"
#include "frame/frame.h"
#include "game_state.h"
#include "geometry.h"
#include "layout.h"
#include "levels.h"
#include "mouse_buttons.h"
#include "platform/mouse.h"
#include "resources.h"
#include "view/draw.h"

// A button's place in its dialog and its two pictures. The dialog's corner is added when the
// button is drawn or tested, because it depends on the screen size.
struct picture_button {
   int dx, dy;   // from the dialog's top-left corner
   int w, h;
   int raised, pressed;   // game.dat objects
};

static constexpr picture_button button_at(int dx, int dy, int raised, int pressed)
{
   return {dx, dy, catalogue[raised].w, catalogue[raised].h, raised, pressed};
}

static constexpr picture_button RESET_BUTTON =
    button_at(BEST_TIMES_RESET_X, BEST_TIMES_BUTTONS_Y, OBJ_RESET_UP, OBJ_RESET_DOWN);
static constexpr picture_button BEST_TIMES_OK =
    button_at(BEST_TIMES_OK_X, BEST_TIMES_BUTTONS_Y, OBJ_OK_UP, OBJ_OK_DOWN);
static constexpr picture_button RECORD_OK =
    button_at(NEW_RECORD_OK_X, NEW_RECORD_OK_Y, OBJ_OK_UP, OBJ_OK_DOWN);

// The best-times dialog is centred.
static constexpr int BEST_TIMES_HALF_W = catalogue[OBJ_BEST_TIMES_DIALOG].w / 2;
static constexpr int BEST_TIMES_HALF_H = catalogue[OBJ_BEST_TIMES_DIALOG].h / 2;

// New-record dialog: 250 x 100, its left edge 100 pixels left of the centre.
static constexpr int NEW_RECORD_FROM_CENTRE_X = 100;
static constexpr int NEW_RECORD_FROM_CENTRE_Y = 50;

static constexpr int CHAR_MASK = 0xff;   // readkey() keeps the character in its low byte

// strlen is not constexpr by the standard, while this length can be used in the constants and the
// static_assert below.
static constexpr size_t chars(const char *text) { return std::char_traits<char>::length(text); }

// The message's second line names the level mid-sentence, in small letters.
static constexpr const char *LEVEL_LINE_FORMAT = "the %s level.";
// The "%s" itself is not printed, so its two characters are taken off: the format has 13, of which
// 11 reach the line, leaving NEW_RECORD_MESSAGE_CHARS - 11 for the name.
static constexpr size_t MOST_LEVEL_NAME_CHARS =
    NEW_RECORD_MESSAGE_CHARS - (chars(LEVEL_LINE_FORMAT) - chars("%s"));

static constexpr int names_fit_the_line()
{
   for (const preset_level &preset : preset_levels)
      if (chars(preset.name) > MOST_LEVEL_NAME_CHARS)
         return 0;
   return -1;
}
// small_letters copies without a length check into a buffer of MOST_LEVEL_NAME_CHARS + 1 bytes, so
// a longer name has to stop the build.
static_assert(names_fit_the_line(), "every level's name fits the message's line");

static void small_letters(const char *name, char *out)
{
   size_t i = 0;
   // tolower is undefined for negative values other than EOF, hence the step through unsigned
   // char.
   for (; name[i] != '\0'; i++)
      out[i] = static_cast<char>(tolower(static_cast<unsigned char>(name[i])));
   out[i] = '\0';
}

static void draw_button(const picture_button &b, int index, int x, int y)
{
   draw_hidden([&] { draw_picture(index, x + b.dx, y + b.dy); });
}

static int button_under_pointer(const picture_button &b, int x, int y)
{
   return over_button(x + b.dx, y + b.dy, b.w, b.h, pointer_x(), pointer_y());
}

static int button_pressed(const picture_button &b, int x, int y)
{
   return (button_under_pointer(b, x, y) && pointer_buttons() == BUTTON_LEFT) ? -1 : 0;
}

// Holds the button down until the left button is let go; -1 when it was let go over the button.
static int hold_button(const picture_button &b, int x, int y)
{
   draw_button(b, b.pressed, x, y);
   while (pointer_buttons() & BUTTON_LEFT)
      pump_frame();
   return button_under_pointer(b, x, y);
}

// Does not hide its own drawing, so callers wrap it in draw_hidden. Levels count from 1 and the
// record arrays from 0: level 1 reads best_time[0].
static void print_record_lines(int x, int y)
{
   for (const record_line &line : record_lines)
      textprintf_ex(back_buffer, font, x + RECORD_LINE_X, y + line.y, COL_DIALOG_TEXT, COL_BLACK,
                    RECORD_LINE_FORMAT, best_time[line.level - 1], best_name[line.level - 1]);
}

void best_times_dialog()
{
   int x = screen_w / 2 - BEST_TIMES_HALF_W;
   int y = screen_h / 2 - BEST_TIMES_HALF_H;

   draw_hidden([&] {
      draw_picture(OBJ_BEST_TIMES_DIALOG, x, y);
      draw_picture(BEST_TIMES_OK.raised, x + BEST_TIMES_OK.dx, y + BEST_TIMES_OK.dy);
      draw_picture(RESET_BUTTON.raised, x + RESET_BUTTON.dx, y + RESET_BUTTON.dy);
      print_record_lines(x, y);
   });

   for (;;) {
      if (button_pressed(RESET_BUTTON, x, y)) {
         int released_over = hold_button(RESET_BUTTON, x, y);
         draw_button(RESET_BUTTON, RESET_BUTTON.raised, x, y);
         if (released_over) {
            reset_records();
            // reset_records has put the neutral values in the arrays; the lines on the dialog
            // change only when printed again.
            draw_hidden([&] { print_record_lines(x, y); });
         }
      }

      pump_frame();

      if (button_pressed(BEST_TIMES_OK, x, y)) {
         int released_over = hold_button(BEST_TIMES_OK, x, y);
         draw_button(BEST_TIMES_OK, BEST_TIMES_OK.raised, x, y);
         if (released_over)
            return;
      }
   }
}

// Needs a preset level, which redraw_field checks before a record is taken. `name` must be a
// finished string whenever pump_frame runs, because keep_record_being_taken stores what has been
// typed so far if it is called while the dialog is open.
int new_record_dialog(char *name)
{
   char level_name[MOST_LEVEL_NAME_CHARS + 1];
   small_letters(preset_of(level).name, level_name);
   int x = screen_w / 2 - NEW_RECORD_FROM_CENTRE_X;
   int y = screen_h / 2 - NEW_RECORD_FROM_CENTRE_Y;

   draw_hidden([&] {
      draw_picture(OBJ_RECORD_DIALOG, x, y);
      draw_picture(RECORD_OK.raised, x + RECORD_OK.dx, y + RECORD_OK.dy);
      textout_ex(back_buffer, font, "You have the fastest time for", x + NEW_RECORD_MESSAGE_X,
                 y + new_record_message_y[0], COL_DIALOG_TEXT, COL_BLACK);
      textprintf_ex(back_buffer, font, x + NEW_RECORD_MESSAGE_X, y + new_record_message_y[1], COL_DIALOG_TEXT,
                    COL_BLACK, LEVEL_LINE_FORMAT, level_name);
      textout_ex(back_buffer, font, "Please type your name.", x + NEW_RECORD_MESSAGE_X,
                 y + new_record_message_y[2], COL_DIALOG_TEXT, COL_BLACK);
   });

   for (;;) {
      vline(back_buffer, x + NEW_RECORD_CURSOR_X, y + NEW_RECORD_CURSOR_TOP, y + NEW_RECORD_CURSOR_BOTTOM,
            COL_CURSOR);

      if (keypressed()) {
         // Codes 128..255 come out negative and so fail the printable test.
         int c = static_cast<signed char>(readkey() & CHAR_MASK);   // NOLINT(bugprone-signed-char-misuse)
         size_t length = strlen(name);
         // With NAME_CHARS characters and the zero the buffer is full, so further characters are
         // dropped.
         if (length < NAME_CHARS && c >= FIRST_NAME_CHAR && c <= LAST_NAME_CHAR) {
            name[length] = static_cast<char>(c);
            name[length + 1] = '\0';
         }
         // key[] tells what is held down now, not which code readkey() returned, so Delete, ESC
         // and Enter are tested apart from the character.
         if (key[KEY_DEL] && name[0] != '\0') {
            // The first character goes: "ABC" moves three bytes, 'B', 'C' and the zero, leaving
            // "BC". The blanks then clear the last place, which the shorter name no longer covers.
            memmove(name, name + 1, strlen(name));
            draw_hidden([&] {
               textprintf_ex(back_buffer, font, x + NEW_RECORD_NAME_X, y + NEW_RECORD_NAME_Y, COL_DIALOG_TEXT,
                             COL_BLACK, "%s", NAME_BLANKS);
            });
         }
         if (key[KEY_ESC])
            return 0;
         // An empty name is refused here and at OK: game.cfg is read word by word, so a blank name
         // would make the next record's time be read as the name.
         if (key[KEY_ENTER] && name[0] != '\0')
            return -1;
      }

      if (button_pressed(RECORD_OK, x, y)) {
         if (hold_button(RECORD_OK, x, y) && name[0] != '\0')
            return -1;
         // Reached when the button was let go elsewhere or no name was typed, so the dialog goes
         // on.
         draw_button(RECORD_OK, RECORD_OK.raised, x, y);
      }

      textprintf_ex(back_buffer, font, x + NEW_RECORD_NAME_X, y + NEW_RECORD_NAME_Y, COL_TYPED_NAME,
                    COL_BLACK, "%s", name);
      pump_frame();
   }
}
