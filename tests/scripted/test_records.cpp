#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "board/board.h"
#include "config/settings.h"
#include "dialogs/records_dialogs.h"
#include "game/game.h"
#include "game_state.h"
#include "geometry.h"
#include "resources.h"
#include "scripted_pump.h"
#include "test_support.h"
#include "view/draw.h"

namespace {

// Dialog corners on the 800 x 600 back buffer of the tests.
constexpr int BEST_X = 240, BEST_Y = 220;
constexpr int RECORD_X = 300, RECORD_Y = 250;
constexpr int LINE_X = BEST_X + 110;
// One line of the list for each record, in the order of best_time: the second record is printed at
// y 220 + 63 = 283.
constexpr int LINE_Y[] = {BEST_Y + 38, BEST_Y + 63, BEST_Y + 86};
constexpr int NAME_X = RECORD_X + 17, NAME_Y = RECORD_Y + 61;

// The pointer over the middle of a button drawn at (bx, by).
pump_step over(int bx, int by, int w, int h, int b) { return {bx + w / 2, by + h / 2, b}; }
// The button's size gives the middle: x 240 + 60 + 46 = 346, y 220 + 120 + 8 = 348. The last
// argument is the button state, 1 for left, 3 for left and right together.
pump_step over_reset(int b) { return over(BEST_X + 60, BEST_Y + 120, 92, 17, b); }
pump_step over_best_ok(int b) { return over(BEST_X + 200, BEST_Y + 120, 46, 17, b); }
pump_step over_record_ok(int b) { return over(RECORD_X + 5, RECORD_Y + 79, 46, 17, b); }
// Outside both dialogs: the list ends at x 559, y 379 and the record dialog at x 549, y 349.
pump_step elsewhere(int b) { return {700, 580, b}; }

pump_step typed(int character) { return {0, 0, 0, character}; }
// The key is packed as Allegro's readkey() returns it, scancode above the low eight bits and
// character in them; the scancode is also given alone as the last field.
pump_step pressed(int scancode, int character) { return {0, 0, 0, scancode << 8 | character, scancode}; }
const pump_step ENTER = pressed(KEY_ENTER, '\r');
const pump_step ESCAPE = pressed(KEY_ESC, 27);
const pump_step DELETE = pressed(KEY_DEL, 0);

std::vector<pump_step> typing(const std::string &text)
{
   std::vector<pump_step> steps;
   // The cast in the loop keeps a character above 127 from turning into a negative key value where
   // char is signed.
   for (char ch : text)
      steps.push_back(typed(static_cast<unsigned char>(ch)));
   return steps;
}

// The left script is taken by value, so appending to it leaves the caller's vector as it was, and
// several pieces can be chained in one expression.
std::vector<pump_step> operator+(std::vector<pump_step> a, const std::vector<pump_step> &b)
{
   a.insert(a.end(), b.begin(), b.end());
   return a;
}

// Pixels at (x, y) that differ from `text` printed there on the text background.
int text_mismatches(int x, int y, const std::string &text, int colour)
{
   // Exactly as large as the text, so pixels around it on the back buffer are not judged. A longer
   // text that begins the same way would therefore still match; trailing spaces in the expected
   // text are what make the blank cells count.
   BITMAP *expected = create_bitmap(text_length(font, text.c_str()), text_height(font));
   textout_ex(expected, font, text.c_str(), 0, 0, colour, COL_BLACK);
   int wrong = 0;
   for (int py = 0; py < expected->h; py++)
      for (int px = 0; px < expected->w; px++)
         wrong += getpixel(back_buffer, x + px, y + py) != getpixel(expected, px, py);
   destroy_bitmap(expected);
   return wrong;
}

// Rows first..last of the new-record picture that differ from the back buffer.
int record_picture_mismatches(int first, int last)
{
   BITMAP *pic = picture(OBJ_RECORD_DIALOG);
   int wrong = 0;
   // Both bounds are included: 0 and 21 compare 22 rows, the ones above the first message at row
   // 22.
   for (int py = first; py <= last; py++)
      for (int px = 0; px < pic->w; px++)
         wrong += getpixel(back_buffer, RECORD_X + px, RECORD_Y + py) != getpixel(pic, px, py);
   return wrong;
}

int off_black(int x1, int y1, int x2, int y2) { return off_colour(x1, y1, x2, y2, COL_BLACK); }

class records : public ::testing::Test {
 protected:
   void SetUp() override
   {
      reset_game_state();
      // The dimensions and the mine count come before create_board, which lays out the grids from
      // them.
      cols = rows = 8;
      mine_total = 10;
      create_board();
   }

   // Every safe cell open and every mine flagged, the clock running: the next redraw wins.
   static void win_the_field()
   {
      clock_state = -1;
      // A safe cell's mask becomes its own count, which is the code of an opened cell: one with
      // two mined neighbours gets 2. The win is left for redraw_field to notice.
      for (int c = 0; c < cols; c++)
         for (int r = 0; r < rows; r++)
            board_mask[c][r] = board_map[c][r] == MAP_MINE ? MASK_FLAG : board_map[c][r];
   }

   // The time and the name of a level's record as game.cfg now holds them.
   static std::pair<int, std::string> saved_record(int index)
   {
      // The record in memory is spoilt first, so a value still there from play cannot pass for one
      // read from the file. The reload also replaces the other settings in memory, so check those
      // before calling this.
      best_time[index] = 0;
      strcpy(best_name[index], "-");
      load_settings();
      return {best_time[index], best_name[index]};
   }
};

TEST_F(records, a_win_opens_the_dialog_only_below_a_level_record)
{
   // The flags are -1 for yes and 0 for no, so opens can be compared directly with the results
   // below.
   struct win {
      int level, elapsed, best, opens;
   };
   // The comparison is strict: 41 beats 42, while an equal 42 does not. A custom field has no
   // record, so even 5 against 999 opens nothing.
   const std::vector<win> wins = {
       {LEVEL_INTERMEDIATE, 57, 999, -1}, {LEVEL_BEGINNER, 41, 42, -1}, {LEVEL_BEGINNER, 42, 42, 0},
       {LEVEL_EXPERT, 43, 42, 0},         {LEVEL_CUSTOM, 5, 999, 0},
   };
   for (const win &w : wins) {
      SCOPED_TRACE(testing::Message() << "level " << w.level << ", " << w.elapsed << " s");
      // Without this the dialog picture left by the case before would still be found on the
      // buffer.
      clear_bitmap(back_buffer);
      level = w.level;
      elapsed_seconds = w.elapsed;
      for (int i = 0; i < RECORD_COUNT; i++)
         best_time[i] = w.best;
      win_the_field();
      // An idle step, then ESC to close the dialog. If no dialog opens, no step is played and
      // script_rests() stays at 0.
      script_start({{}, ESCAPE});
      redraw_field();
      EXPECT_EQ(game_won, -1);
      EXPECT_EQ(script_rests() > 0 ? -1 : 0, w.opens);
      EXPECT_EQ(record_picture_mismatches(0, 21) == 0 ? -1 : 0, w.opens);
      // Keys still waiting in Allegro's buffer would otherwise be read by the next case's dialog.
      clear_keybuf();
   }
   EXPECT_EQ(read_file(SETTINGS_FILE), "") << "leaving with ESC saves nothing";
}

// Another copy of the game saved a record while this one played: the time is judged against it.
TEST_F(records, a_win_is_judged_against_the_records_another_copy_saved_meanwhile)
{
   struct win {
      const char *loaded_beginner;   // the beginner record this copy read as it started
      const char *saved_beginner;    // another copy's beginner record in game.cfg
      int elapsed, opens;
   };
   const std::vector<win> wins = {
       {"999\nAnonymous \n", "20 \nFay       \n", 40, 0},
       {"999\nAnonymous \n", "20 \nFay       \n", 20, 0},
       {"999\nAnonymous \n", "20 \nFay       \n", 19, -1},
       {"999\nAnonymous \n", "\n", 40, -1},   // a record the file no longer holds whole leaves this copy's
       {"6  \nFast      \n", "999\nAnonymous \n", 10, -1},   // the other copy reset the records
   };
   const std::string start = "800 \n600 \n8 \n8 \n10 \n1\n";
   for (const win &w : wins) {
      SCOPED_TRACE(testing::Message() << w.loaded_beginner << w.saved_beginner << w.elapsed << " s");
      reset_game_state();
      cols = rows = 8;
      mine_total = 10;
      create_board();
      write_file(SETTINGS_FILE, start + w.loaded_beginner);
      load_settings();
      write_file(SETTINGS_FILE, start + w.saved_beginner);
      clear_bitmap(back_buffer);
      elapsed_seconds = w.elapsed;
      win_the_field();
      script_start({{}, ESCAPE});
      redraw_field();
      EXPECT_EQ(script_rests() > 0 ? -1 : 0, w.opens);
      EXPECT_EQ(record_picture_mismatches(0, 21) == 0 ? -1 : 0, w.opens);
      if (!w.opens) {
         EXPECT_EQ(best_time[0], 20);
         EXPECT_STREQ(best_name[0], "Fay");
      }
      clear_keybuf();
   }
}

// Every repaint of a won field tests the win again; the shared records are read at the first only.
TEST_F(records, a_win_reads_the_records_all_copies_share_once)
{
   const std::string start = "800 \n600 \n8 \n8 \n10 \n1\n";
   write_file(SETTINGS_FILE, start + "6  \nFast      \n");
   load_settings();
   elapsed_seconds = 10;
   win_the_field();
   redraw_field();
   write_file(SETTINGS_FILE, start + "999\nAnonymous \n");
   script_start({{}, ESCAPE});
   redraw_field();
   EXPECT_EQ(script_rests(), 0) << "a repaint of the won field read the file again";
   EXPECT_EQ(best_time[0], 6);
   clear_keybuf();
}

TEST_F(records, the_best_times_list_shows_the_records_another_copy_saved_meanwhile)
{
   load_settings();
   // The intermediate record is the second pair, 9 and Dan, so it has to appear on the second line
   // of the list.
   write_file(SETTINGS_FILE, "800 \n600 \n8 \n8 \n10 \n1\n999\nAnonymous \n9  \nDan       \n");
   script_start({});
   EXPECT_THROW(show_best_times(), script_exhausted);
   EXPECT_EQ(text_mismatches(LINE_X, LINE_Y[1], "9   seconds   Dan       ", COL_DIALOG_TEXT), 0);
}

TEST_F(records, escape_stores_nothing_and_leaves_the_dialog_on_the_buffer)
{
   level = LEVEL_INTERMEDIATE;
   elapsed_seconds = 57;
   win_the_field();
   script_start(typing("Ann") + std::vector<pump_step>{ESCAPE});
   redraw_field();

   EXPECT_EQ(best_time[1], 999);
   EXPECT_STREQ(best_name[1], "Anonymous");
   EXPECT_EQ(read_file(SETTINGS_FILE), "");
   // The picture stays, with its messages, where the dialog's drawing leaves it alone.
   EXPECT_EQ(record_picture_mismatches(0, 21), 0);
   // The strip between the last message, which starts at row 42, and the cursor, which starts at
   // row 60.
   EXPECT_EQ(record_picture_mismatches(50, 59), 0);
   EXPECT_EQ(text_mismatches(RECORD_X + 7, RECORD_Y + 22, "You have the fastest time for", COL_DIALOG_TEXT),
             0);
   EXPECT_EQ(text_mismatches(RECORD_X + 7, RECORD_Y + 32, "the intermediate level.", COL_DIALOG_TEXT), 0);
   EXPECT_EQ(text_mismatches(RECORD_X + 7, RECORD_Y + 42, "Please type your name.", COL_DIALOG_TEXT), 0);
   EXPECT_EQ(text_mismatches(NAME_X, NAME_Y, "Ann", COL_TYPED_NAME), 0);
   EXPECT_EQ(picture_mismatches(OBJ_OK_UP, RECORD_X + 5, RECORD_Y + 79), 0);
   // The cursor stands two pixels left of the name's first character, even with three letters
   // typed.
   for (int y = RECORD_Y + 60; y <= RECORD_Y + 69; y++)
      EXPECT_EQ(getpixel(back_buffer, RECORD_X + 15, y), COL_CURSOR) << "cursor at y " << y;
}

TEST_F(records, enter_stores_the_time_and_the_name_saves_and_repaints)
{
   level = LEVEL_INTERMEDIATE;
   elapsed_seconds = 57;
   win_the_field();
   // Space and codes 128..255 are refused; !, the lowest character taken, % and ~, the highest,
   // are taken, and the eleventh character is dropped.
   script_start(typing("!% ") + std::vector<pump_step>{typed(200), typed(255)} + typing("~abcdefghijk") +
                std::vector<pump_step>{ENTER});
   redraw_field();

   // No step is left over, so it was the final ENTER that closed the dialog.
   EXPECT_EQ(script_steps_left(), 0);
   EXPECT_EQ(best_time[1], 57);
   // Three characters are taken before the letters, so a to g fill the remaining seven of ten
   // places and h to k are dropped.
   EXPECT_STREQ(best_name[1], "!%~abcdefg");
   EXPECT_EQ(best_time[0], 999);
   EXPECT_EQ(best_time[2], 999);
   EXPECT_EQ(off_black(RECORD_X, RECORD_Y, RECORD_X + 249, RECORD_Y + 99), 0)
       << "the dialog was cleared away";
   EXPECT_EQ(picture_mismatches(OBJ_FACE_WON, face_x(), FACE_Y), 0) << "and the won field repainted";
   // Checked last, because saved_record overwrites the record in memory.
   EXPECT_EQ(saved_record(1), std::make_pair(57, std::string("!%~abcdefg")));
}

TEST_F(records, the_name_holds_ten_characters_and_an_eleventh_is_ignored)
{
   level = LEVEL_BEGINNER;
   elapsed_seconds = 9;
   win_the_field();
   script_start(typing("abcdefghijk"));
   EXPECT_THROW(redraw_field(), script_exhausted);
   EXPECT_EQ(text_mismatches(NAME_X, NAME_Y, "abcdefghij", COL_TYPED_NAME), 0);
   EXPECT_EQ(off_black(NAME_X + 10 * 8, NAME_Y, NAME_X + 11 * 8 - 1, NAME_Y + 7), 0)
       << "the eleventh character was taken";
}

// A dialog closed, whichever way, leaves no record for the end of a logout to keep.
TEST_F(records, a_closed_dialog_leaves_no_record_for_an_end_signal_to_keep)
{
   struct closing {
      const char *how;
      std::vector<pump_step> steps;
      int kept_time;
   } closings[] = {
       {"ESC", typing("Ann") + std::vector<pump_step>{ESCAPE}, 999},
       {"Enter", typing("Ann") + std::vector<pump_step>{ENTER}, 57},
   };
   for (const closing &t : closings) {
      SCOPED_TRACE(t.how);
      reset_game_state();
      cols = rows = 8;
      mine_total = 10;
      create_board();
      level = LEVEL_INTERMEDIATE;
      elapsed_seconds = 57;
      win_the_field();
      script_start(t.steps);
      redraw_field();
      elapsed_seconds = 58;
      keep_record_being_taken();
      EXPECT_EQ(best_time[1], t.kept_time);
      clear_keybuf();
   }
}

TEST_F(records, delete_takes_the_first_character_and_blanks_the_old_text)
{
   level = LEVEL_BEGINNER;
   elapsed_seconds = 9;
   win_the_field();
   // The script stops short of ENTER, so the name field is still on the buffer when the exception
   // arrives.
   script_start(typing("abc") + std::vector<pump_step>{DELETE});
   EXPECT_THROW(redraw_field(), script_exhausted);
   // The blanking is printed first, then the shorter name over it.
   EXPECT_EQ(text_mismatches(NAME_X, NAME_Y, "bc", COL_TYPED_NAME), 0);
   // Two characters of 8 pixels take up 16, so the c that stood third in "abc" must be gone; the
   // check runs on to the twelfth cell.
   EXPECT_EQ(off_black(NAME_X + 16, NAME_Y, NAME_X + 12 * 8 - 1, NAME_Y + 7), 0);

   // The first run stored nothing, so the same win opens the dialog again. Its name starts empty:
   // had "bc" been kept, this script would end in "cabc".
   script_start(typing("abc") + std::vector<pump_step>{DELETE, ENTER});
   redraw_field();
   EXPECT_STREQ(best_name[0], "bc");
}

TEST_F(records, an_empty_name_is_never_accepted)
{
   level = LEVEL_EXPERT;
   elapsed_seconds = 300;
   win_the_field();
   // DELETE on an empty name, then ENTER, then a full click on the button: each must leave the
   // dialog open, which the exception shows.
   script_start({DELETE, ENTER, over_record_ok(1), over_record_ok(0), {}});
   EXPECT_THROW(redraw_field(), script_exhausted);
   EXPECT_EQ(best_time[2], 999);
   EXPECT_EQ(read_file(SETTINGS_FILE), "");
   EXPECT_EQ(picture_mismatches(OBJ_OK_UP, RECORD_X + 5, RECORD_Y + 79), 0) << "the button came back up";
}

TEST_F(records, the_accept_button_takes_the_name_when_released_over_itself)
{
   level = LEVEL_BEGINNER;
   elapsed_seconds = 12;
   win_the_field();
   script_start(typing("Zoe") + std::vector<pump_step>{over_record_ok(1), elsewhere(0), {}});
   EXPECT_THROW(redraw_field(), script_exhausted);
   EXPECT_EQ(best_time[0], 999) << "released elsewhere";
   EXPECT_EQ(picture_mismatches(OBJ_OK_UP, RECORD_X + 5, RECORD_Y + 79), 0);

   script_start(typing("Zoe") + std::vector<pump_step>{over_record_ok(1), over_record_ok(0)});
   redraw_field();
   EXPECT_EQ(best_time[0], 12);
   EXPECT_STREQ(best_name[0], "Zoe");
   EXPECT_EQ(saved_record(0), std::make_pair(12, std::string("Zoe")));
}

// None of them neutral, so a reset that leaves one out shows.
constexpr int SET_TIMES[] = {7, 120, 312};
const char *const SET_NAMES[] = {"zed42", "Bo", "TopScorer1"};
// Three cells for the time, a space, "seconds", three spaces and ten cells for the name make 24.
// Both values are aligned left and padded, so "7" is followed by three spaces.
const char *const SET_LINES[] = {"7   seconds   zed42     ", "120 seconds   Bo        ",
                                 "312 seconds   TopScorer1"};

void set_records()
{
   for (int i = 0; i < RECORD_COUNT; i++) {
      best_time[i] = SET_TIMES[i];
      strcpy(best_name[i], SET_NAMES[i]);
   }
}

TEST_F(records, the_best_times_list_prints_each_record_in_its_24_cells)
{
   set_records();
   script_start({});
   EXPECT_THROW(best_times_dialog(), script_exhausted);
   EXPECT_EQ(picture_mismatches(OBJ_OK_UP, BEST_X + 200, BEST_Y + 120), 0);
   EXPECT_EQ(picture_mismatches(OBJ_RESET_UP, BEST_X + 60, BEST_Y + 120), 0);
   for (int i = 0; i < RECORD_COUNT; i++)
      EXPECT_EQ(text_mismatches(LINE_X, LINE_Y[i], SET_LINES[i], COL_DIALOG_TEXT), 0) << SET_LINES[i];
}

TEST_F(records, the_reset_acts_only_when_released_over_its_button)
{
   struct gesture {
      const char *what;
      std::vector<pump_step> steps;
      int resets;
   };
   const std::vector<gesture> gestures = {
       {"released elsewhere", {over_reset(1), elsewhere(1), elsewhere(0)}, 0},
       {"both buttons do not press it", {over_reset(3), over_reset(0)}, 0},
       {"released over it", {over_reset(1), over_reset(1), over_reset(0)}, -1},
   };
   for (const gesture &g : gestures) {
      SCOPED_TRACE(g.what);
      // Removed for each gesture, so a file found afterwards was written by that gesture.
      remove(SETTINGS_FILE);
      set_records();
      script_start(g.steps);
      EXPECT_THROW(best_times_dialog(), script_exhausted) << "the dialog stays open";
      EXPECT_EQ(picture_mismatches(OBJ_RESET_UP, BEST_X + 60, BEST_Y + 120), 0);
      for (int i = 0; i < RECORD_COUNT; i++) {
         SCOPED_TRACE(testing::Message() << "record " << i);
         const char *line = g.resets ? "999 seconds   Anonymous " : SET_LINES[i];
         EXPECT_EQ(text_mismatches(LINE_X, LINE_Y[i], line, COL_DIALOG_TEXT), 0);
         EXPECT_EQ(best_time[i], g.resets ? 999 : SET_TIMES[i]);
         EXPECT_STREQ(best_name[i], g.resets ? "Anonymous" : SET_NAMES[i]);
      }
      if (!g.resets) {
         EXPECT_EQ(read_file(SETTINGS_FILE), "");
         continue;
      }
      // Only after the checks of the arrays above, since saved_record replaces their contents with
      // what the file holds.
      for (int i = 0; i < RECORD_COUNT; i++)
         EXPECT_EQ(saved_record(i), std::make_pair(999, std::string("Anonymous"))) << "record " << i;
   }
}

TEST_F(records, the_best_times_list_closes_on_accept_and_ignores_escape)
{
   set_records();
   // ESC and the first release, made elsewhere, must leave the list open; only the last two steps,
   // press and release both over the button, close it.
   script_start({ESCAPE, over_best_ok(3), over_best_ok(1), elsewhere(0), over_best_ok(1), over_best_ok(0)});
   show_best_times();
   EXPECT_EQ(script_steps_left(), 0) << "a release elsewhere kept it open";
   EXPECT_EQ(quit_requested, -1) << "the pump took the ESC";
   // The whole 320 x 160 area of the list must be black again.
   EXPECT_EQ(off_black(BEST_X, BEST_Y, BEST_X + 319, BEST_Y + 159), 0);
   EXPECT_EQ(picture_mismatches(OBJ_FACE_NORMAL, face_x(), FACE_Y), 0) << "the field was repainted";
   EXPECT_EQ(best_time[0], 7);
}

}   // namespace
