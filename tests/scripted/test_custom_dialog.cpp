/*
 * Plays pointer and key scripts into custom_field_dialog and checks the sizes, mines and pictures
 * it leaves behind. A test builds a list of pump_step, hands it to script_start and then calls the
 * dialog, so the script must be complete before the call. A script that closes the dialog yields
 * -1 for accept or 0 for cancel. One that leaves it open ends in script_exhausted, and the test
 * then reads the open dialog from back_buffer. Results come back through the globals rows, cols
 * and mine_total, which SetUp sets afresh.
 */
#include <gtest/gtest.h>
#include <string>

#include "dialogs/custom_dialog.h"
#include "game/game.h"
#include "input_fixture.h"
#include "mouse_buttons.h"
#include "test_support.h"

namespace {

using namespace input_test;

// The starting 8 x 8 field with 10 mines differs from the smallest result, 7 x 7 with 1, so an
// untouched field is told from accepted empty texts.
class custom_dialog : public ::testing::Test {
 protected:
   void SetUp() override
   {
      reset_game_state();
      level = LEVEL_BEGINNER;
      rows = 8;
      cols = 8;
      mine_total = 10;
      create_board();
      redraw_field();
   }

   // The dialog's corner for the current screen.
   static int left() { return screen_w / 2 - 64; }
   static int top() { return screen_h / 2 - 64; }

   // Offsets count from the dialog's corner, worked out from the screen size at the time of the
   // call. On 640x480 the corner is (256, 176), so rows_field() is the point (326, 188).
   static pump_step at(int dx, int dy, int b = 0) { return {left() + dx, top() + dy, b}; }
   static pump_step rows_field(int b = 0) { return at(70, 12, b); }
   static pump_step columns_field(int b = 0) { return at(70, 30, b); }
   static pump_step mines_field(int b = 0) { return at(70, 50, b); }
   static pump_step accept(int b = 0) { return at(30, 110, b); }
   static pump_step cancel(int b = 0) { return at(90, 110, b); }
   // A point outside the areas of the three fields and both buttons, so a step here neither
   // selects nor presses.
   static pump_step resting() { return at(30, 80); }

   // Relies on Allegro numbering its digit keys and its letter keys consecutively. Characters not
   // handled here, capitals among them, get scancode 0.
   static int scancode_of(char ch)
   {
      if (ch >= '0' && ch <= '9')
         return KEY_0 + ch - '0';
      if (ch >= 'a' && ch <= 'z')
         return KEY_A + ch - 'a';
      switch (ch) {
      case ' ':
         return KEY_SPACE;
      case '-':
         return KEY_MINUS;
      case '\r':
         return KEY_ENTER;
      case '\b':
         return KEY_BACKSPACE;
      case '\x1b':
         return KEY_ESC;
      default:
         return 0;
      }
   }

   // One step per typed character, read by the pass that follows it.
   static void type(std::vector<pump_step> &steps, const std::string &text)
   {
      for (char ch : text) {
         pump_step s = resting();
         // Packed as Allegro's readkey returns it: scancode above, character in the low byte. The
         // cast keeps a negative char from spreading sign bits over the scancode.
         s.key = scancode_of(ch) << 8 | static_cast<unsigned char>(ch);
         steps.push_back(s);
      }
   }

   // The point must carry no buttons, since it is pushed unchanged as the release. The buttons act
   // on that second step, not on the press.
   static void click(std::vector<pump_step> &steps, const pump_step &where)
   {
      pump_step down = where;
      down.b = BUTTON_LEFT;
      steps.push_back(down);
      steps.push_back(where);
   }

   // Types each field's text after clicking the field, then accepts; the result is the dialog's.
   static int fill_and_accept(const std::string &r, const std::string &c, const std::string &m)
   {
      std::vector<pump_step> steps = {resting()};
      click(steps, rows_field());
      type(steps, r);
      click(steps, columns_field());
      type(steps, c);
      click(steps, mines_field());
      type(steps, m);
      click(steps, accept());
      script_start(steps);
      return custom_field_dialog();
   }

   // The picture of the field texts' 8x8 character cell at (x, y): its colour-2 pixels.
   static std::string glyph(int x, int y)
   {
      // Gives 64 characters, row by row, in the same order as glyph_of, so the two strings compare
      // directly.
      std::string bits;
      for (int py = 0; py < 8; py++)
         for (int px = 0; px < 8; px++)
            bits += getpixel(back_buffer, x + px, y + py) == COL_DIALOG_TEXT ? '#' : '.';
      return bits;
   }

   static std::string glyph_of(char ch)
   {
      BITMAP *cell = create_bitmap(8, 8);
      // A new Allegro bitmap holds whatever its memory held, so it is cleared before the character
      // is drawn.
      clear_bitmap(cell);
      textprintf_ex(cell, font, 0, 0, COL_DIALOG_TEXT, COL_BLACK, "%c", ch);
      std::string bits;
      for (int py = 0; py < 8; py++)
         for (int px = 0; px < 8; px++)
            bits += getpixel(cell, px, py) == COL_DIALOG_TEXT ? '#' : '.';
      destroy_bitmap(cell);
      return bits;
   }
};

TEST_F(custom_dialog, accepting_empty_fields_gives_the_smallest_field_with_one_mine)
{
   script_start({accept(BUTTON_LEFT), accept()});
   EXPECT_EQ(custom_field_dialog(), -1);
   EXPECT_EQ(rows, 7);
   EXPECT_EQ(cols, 7);
   EXPECT_EQ(mine_total, 1);
   EXPECT_EQ(level, LEVEL_BEGINNER) << "starting the game is the caller's part";
}

TEST_F(custom_dialog, typed_values_are_limited_to_the_screen_then_from_below_then_by_the_cells)
{
   // The order of the limits shows in the results. On 640x480, 99 x 99 drops to 21 x 31, and 999
   // mines then to 21 * 31 = 651. With 5 x 5 and 40 mines the size first rises to 7 x 7, so 40
   // stays under 49; limiting the mines first would have left 25.
   struct limit_case {
      int width, height;
      const char *rows, *cols, *mines;
      int want_rows, want_cols, want_mines;
   } cases[] = {
       {640, 480, "99", "99", "999", 21, 31, 651},  {640, 480, "21", "31", "5", 21, 31, 5},
       {800, 600, "30", "50", "", 27, 39, 1},       {800, 600, "27", "39", "999", 27, 39, 999},
       {1024, 768, "35", "50", "999", 35, 50, 999}, {1024, 768, "36", "51", "999", 35, 50, 999},
       {700, 500, "99", "99", "999", 99, 99, 999},   // no table entry: no upper limit
       {800, 600, "5", "5", "40", 7, 7, 40},         // the lower limit comes before the mines
       {800, 600, "7", "7", "60", 7, 7, 49},        {800, 600, "6", "06", "0", 7, 7, 1},
       {800, 600, "08", "09", "00", 8, 9, 1},   // leading zeros are taken
   };
   for (const limit_case &t : cases) {
      SCOPED_TRACE(testing::Message()
                   << t.width << "x" << t.height << ": " << t.rows << " " << t.cols << " " << t.mines);
      // Set before fill_and_accept, because its click points are computed from the screen size and
      // must match where the dialog opens.
      screen_w = t.width;
      screen_h = t.height;
      EXPECT_EQ(fill_and_accept(t.rows, t.cols, t.mines), -1);
      EXPECT_EQ(rows, t.want_rows);
      EXPECT_EQ(cols, t.want_cols);
      EXPECT_EQ(mine_total, t.want_mines);
   }
}

TEST_F(custom_dialog, only_digits_that_fit_are_typed)
{
   // Of the first text only 1 and 2 are kept: the letter, minus and space are refused, 3 finds the
   // two-character field full, and Enter, ESC and Backspace neither close the dialog nor erase.
   EXPECT_EQ(fill_and_accept("1a-2 3\r\x1b\b", "9", "12345"), -1);
   EXPECT_EQ(rows, 12);
   EXPECT_EQ(cols, 9);
   EXPECT_EQ(mine_total, 108) << "the fourth mine digit is ignored, and 123 is more than 12 x 9";
   EXPECT_EQ(quit_requested, 0) << "the ESC typed into the field was the dialog's";
}

TEST_F(custom_dialog, delete_takes_the_first_character_and_blanks_the_field)
{
   // No field is clicked first: the typing goes to the rows field, which is selected when the
   // dialog opens.
   std::vector<pump_step> steps = {resting()};
   type(steps, "12");
   pump_step del = resting();
   del.key = KEY_DEL << 8;
   del.held = KEY_DEL;
   steps.push_back(del);
   // A further pass reads the Delete pushed just before; the script then runs out with the dialog
   // still open and drawn.
   steps.push_back(resting());
   script_start(steps);
   EXPECT_THROW(custom_field_dialog(), script_exhausted);
   EXPECT_EQ(glyph(left() + 64, top() + 9), glyph_of('2'));
   EXPECT_EQ(glyph(left() + 72, top() + 9), glyph_of(' ')) << "the stale second character was blanked";

   // "1234D" ends as 23: the 4 does not fit, then Delete drops the 1. Delete on an empty field
   // does no harm, so "DD5" gives 5, while "5DD" leaves the field empty and the lower limit makes
   // it 1 mine.
   struct delete_case {
      const char *typed;   // a 'D' is a press of Delete, held down
      int mines;
   } cases[] = {{"12D", 2}, {"12D3", 23}, {"123D", 23}, {"1234D", 23}, {"DD5", 5}, {"5DD", 1}};
   for (const delete_case &t : cases) {
      SCOPED_TRACE(t.typed);
      steps = {resting()};
      click(steps, mines_field());
      for (const char *p = t.typed; *p; p++) {
         if (*p == 'D')
            steps.push_back(del);
         else
            type(steps, std::string(1, *p));
      }
      click(steps, accept());
      script_start(steps);
      EXPECT_EQ(custom_field_dialog(), -1);
      EXPECT_EQ(mine_total, t.mines);
   }
}

TEST_F(custom_dialog, a_digit_that_does_not_fit_deletes_while_delete_is_held)
{
   std::vector<pump_step> steps = {resting()};
   click(steps, mines_field());
   type(steps, "123");
   // The key carries the character 4 without a scancode, so Delete is known here only from being
   // held. The full field 123 loses its first digit and the 4 is not added, which leaves 23.
   pump_step digit = resting();
   digit.key = '4';
   digit.held = KEY_DEL;
   steps.push_back(digit);
   click(steps, accept());
   script_start(steps);
   EXPECT_EQ(custom_field_dialog(), -1);
   EXPECT_EQ(mine_total, 23);
}

TEST_F(custom_dialog, clicking_a_field_moves_the_cursor_and_the_typing_there)
{
   std::vector<pump_step> steps = {resting()};
   click(steps, columns_field());
   script_start(steps);
   EXPECT_THROW(custom_field_dialog(), script_exhausted);
   // The cursor is a bar ten pixels high left of the text. The second check makes sure that the
   // rows field, selected at the start, lost its highlight.
   for (int y = 0; y < 10; y++) {
      EXPECT_EQ(getpixel(back_buffer, left() + 62, top() + 27 + y), COL_CURSOR);
      EXPECT_EQ(getpixel(back_buffer, left() + 62, top() + 8 + y), COL_MENU_TEXT);
   }

   // Each field's area, inclusive on all four edges; a click elsewhere keeps the selection.
   struct area_case {
      int dx, dy;
      int field;   // 0 rows, 1 columns, 2 mines, -1 none
   } cases[] = {
       {60, 7, 0},  {93, 19, 0},  {59, 12, -1}, {94, 12, -1}, {70, 6, -1}, {70, 20, -1}, {60, 27, 1},
       {93, 38, 1}, {70, 26, -1}, {70, 39, -1}, {60, 45, 2},  {93, 56, 2}, {70, 44, -1}, {70, 57, -1},
   };
   for (const area_case &t : cases) {
      SCOPED_TRACE(testing::Message() << t.dx << "," << t.dy);
      // Start from the columns field, so a missed click is told from one on the rows field.
      steps = {resting()};
      click(steps, columns_field());
      click(steps, at(t.dx, t.dy));
      type(steps, "9");
      click(steps, accept());
      script_start(steps);
      EXPECT_EQ(custom_field_dialog(), -1);
      // The fields not typed into stay empty and become 7 rows or 1 mine, so a 9 in rows or
      // mine_total names its field. Neither being 9 means the columns field kept the selection.
      int typed_into = rows == 9 ? 0 : mine_total == 9 ? 2 : 1;
      EXPECT_EQ(typed_into, t.field == -1 ? 1 : t.field);
   }
}

TEST_F(custom_dialog, a_button_acts_only_when_released_over_itself)
{
   // The script stops with the button still down, which keeps the pressed picture in the back
   // buffer for the comparison.
   std::vector<pump_step> steps = {resting(), accept(BUTTON_LEFT)};
   script_start(steps);
   EXPECT_THROW(custom_field_dialog(), script_exhausted);
   EXPECT_EQ(picture_mismatches(OBJ_OK_DOWN, left() + 10, top() + 100), 0);

   steps = {resting(), cancel(BUTTON_LEFT)};
   script_start(steps);
   EXPECT_THROW(custom_field_dialog(), script_exhausted);
   EXPECT_EQ(picture_mismatches(OBJ_CANCEL_DOWN, left() + 70, top() + 100), 0);

   // Pressed on a button, moved off and let go: the button comes back up, the dialog stays.
   steps = {resting()};
   type(steps, "20");
   steps.push_back(accept(BUTTON_LEFT));
   steps.push_back(at(30, 120, BUTTON_LEFT));
   steps.push_back(at(30, 120));
   steps.push_back(cancel(BUTTON_LEFT));
   steps.push_back(at(90, 99, BUTTON_LEFT));
   steps.push_back(at(90, 99));
   steps.push_back(resting());
   script_start(steps);
   EXPECT_THROW(custom_field_dialog(), script_exhausted);
   EXPECT_EQ(picture_mismatches(OBJ_OK_UP, left() + 10, top() + 100), 0);
   EXPECT_EQ(picture_mismatches(OBJ_CANCEL_UP, left() + 70, top() + 100), 0);
   // The 20 already typed has not reached rows: the dialog writes its values on accept, not while
   // typing.
   EXPECT_EQ(rows, 8);

   // The whole script runs again in a new dialog, this time closed by accept, so the 20 has to
   // outlast both abandoned presses.
   steps.pop_back();
   click(steps, accept());
   script_start(steps);
   EXPECT_EQ(custom_field_dialog(), -1);
   EXPECT_EQ(rows, 20) << "the typed values were kept";
}

TEST_F(custom_dialog, button_areas_start_inside_the_picture_and_end_beyond_it)
{
   // Any value other than the dialog's own results, -1 and 0, would do.
   constexpr int STILL_OPEN = 1;
   struct edge_case {
      int dx, dy;
      int result;   // -1 accepted, 0 cancelled, STILL_OPEN
   } cases[] = {
       {11, 101, -1},         {56, 117, -1},          {10, 110, STILL_OPEN}, {57, 110, STILL_OPEN},
       {30, 100, STILL_OPEN}, {30, 118, STILL_OPEN},  {71, 101, 0},          {116, 117, 0},
       {70, 110, STILL_OPEN}, {117, 110, STILL_OPEN}, {90, 100, STILL_OPEN}, {90, 118, STILL_OPEN},
   };
   // Both edges count: x from 11 to 56 accepts and x from 71 to 116 cancels, with y from 101 to
   // 117. The pictures begin at 10 and 70, y 100, so their first column and row do not react.
   for (const edge_case &t : cases) {
      SCOPED_TRACE(testing::Message() << t.dx << "," << t.dy);
      std::vector<pump_step> steps = {resting()};
      click(steps, at(t.dx, t.dy));
      if (t.result == STILL_OPEN) {
         script_start(steps);
         EXPECT_THROW(custom_field_dialog(), script_exhausted);
      }
      else {
         script_start(steps);
         EXPECT_EQ(custom_field_dialog(), t.result);
      }
   }
}

TEST_F(custom_dialog, cancel_changes_nothing_and_repaints_the_field)
{
   const int fx = face_x();
   // Marks the clock as running, so a cancel that stopped or restarted it would show below.
   clock_state = -1;
   std::vector<pump_step> steps = {resting()};
   type(steps, "20");
   click(steps, cancel());
   script_start(steps);
   choose_custom_field();
   EXPECT_EQ(rows, 8);
   EXPECT_EQ(cols, 8);
   EXPECT_EQ(mine_total, 10);
   EXPECT_EQ(level, LEVEL_BEGINNER);
   EXPECT_EQ(clock_state, -1);
   EXPECT_EQ(picture_mismatches(OBJ_FACE_NORMAL, fx, FACE_Y), 0);
   EXPECT_EQ(getpixel(back_buffer, left() + 64, top() + 64), COL_BLACK) << "the dialog is gone";
}

}   // namespace
