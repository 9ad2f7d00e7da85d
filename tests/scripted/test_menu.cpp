/*
 * Drives the drop-down menus with scripted pointer steps and checks the result in the game's state
 * and in the pixels of the back buffer. The loops under test use up the steps given to
 * script_start, and running out throws script_exhausted, which leaves the screen as it stood in
 * mid-loop. The menu_bar fixture lays an 8 by 8 board with a planted flag and keeps a copy of its
 * look, so that a new game or a menu still open can be told apart. The menu_command fixture builds
 * on it and calls the commands directly. Flags are 0 for off and -1 for on.
 */
#include <gtest/gtest.h>

#include "config/settings.h"
#include "dialogs/custom_dialog.h"
#include "game/game.h"
#include "input/menu.h"
#include "input/pointer.h"
#include "input_fixture.h"
#include "mouse_buttons.h"
#include "platform/system.h"
#include "test_support.h"
#include "view/draw.h"
#include "view/menus.h"

namespace {

using namespace input_test;

constexpr int TITLE_Y = 7;
constexpr int FIRST_TITLE_X = 20;
constexpr int SECOND_TITLE_X = 60;
constexpr int ROW_X = 40;
// The middle of each row of the game menu, by row number.
constexpr int row_y[] = {0, 23, 39, 54, 69, 83, 98, 113, 128, 144, 159};

const pump_step first_title = {FIRST_TITLE_X, TITLE_Y, 0};
const pump_step second_title = {SECOND_TITLE_X, TITLE_Y, 0};
const pump_step far_away = {700, 500, 0};

// Takes the step by value, so the shared constants such as first_title stay as they are and only
// the copy gets the button.
pump_step with(pump_step s, int b)
{
   s.b = b;
   return s;
}

// Row numbers start at 1, as in the hit tests; entry 0 of row_y only fills the place, so row 5
// reads row_y[5], which is 83.
pump_step on_row(int row, int b = 0) { return {ROW_X, row_y[row], b}; }

// All four edges belong to the rectangle: {0, 17, 86, 29} is 87 pixels wide and 13 high.
struct rect {
   int x1, y1, x2, y2;
};

int count_colour(const rect &r, int colour) { return colour_count(r.x1, r.y1, r.x2, r.y2, colour); }

// Pixels of a drop-down, drawn with its transparent colour left out, that differ from the back
// buffer; the check marks' column is left out too.
int masked_mismatches(int index)
{
   // Picture and back buffer are compared at the same coordinates, so this holds only for a
   // drop-down picture drawn at the origin. A lit row counts as wrong pixels, which is why callers
   // that expect 0 leave the pointer on a title.
   BITMAP *pic = picture(index);
   int wrong = 0;
   for (int y = 0; y < pic->h; y++)
      for (int x = 11; x < pic->w; x++)
         if (getpixel(pic, x, y) != COL_BLACK && getpixel(back_buffer, x, y) != getpixel(pic, x, y))
            wrong++;
   return wrong;
}

class menu_bar : public ::testing::Test {
 protected:
   void SetUp() override
   {
      reset_game_state();
      rows = 8;
      cols = 8;
      mine_total = 10;
      create_board();
      // The flag has to be in place before the field is drawn and copied, or a later repaint of
      // the unchanged board would differ from field_look.
      board_mask[0][0] = MASK_FLAG;   // a new board shows itself by losing this flag
      redraw_field();
      field_look = create_bitmap(screen_w, screen_h);
      blit(back_buffer, field_look, 0, 0, 0, 0, screen_w, screen_h);
   }

   // The copy is made anew for each test, and the fixture owns it.
   void TearDown() override { destroy_bitmap(field_look); }

   // The steps after the last are the last one again, so every loop here can come to its end.
   static void track(std::vector<pump_step> steps)
   {
      // Needs at least one step, since the last one is what gets repeated. A script that ends with
      // the button up therefore goes on with the button up.
      steps.insert(steps.end(), 8, steps.back());
      script_start(steps);
      track_menu_bar();
   }

   static void track_until_exhausted(const std::vector<pump_step> &steps)
   {
      script_start(steps);
      // The exception is expected: it proves that the bar was still holding the pointer at the
      // last step, and the state left behind is what the test goes on to examine.
      EXPECT_THROW(track_menu_bar(), script_exhausted);
   }

   // The window below the second drop-down as the field repaint left it: no game menu there.
   int game_menu_closed() const
   {
      // The range starts at 60 because the second drop-down's last row ends at 45, so this can be
      // asked while that menu is open. Down to 179 it takes in rows 4 to 10 of the game menu.
      for (int y = 60; y < 180; y++)
         for (int x = 0; x < 100; x++)
            if (getpixel(back_buffer, x, y) != getpixel(field_look, x, y))
               return 0;
      return -1;
   }

   // Works only while the planted flag is there: a command that leaves the board alone keeps
   // MASK_FLAG in the corner, and a fresh board has MASK_COVERED there.
   static int new_board() { return board_mask[0][0] == MASK_COVERED ? -1 : 0; }

   BITMAP *field_look = nullptr;
};

TEST_F(menu_bar, hit_tests_find_the_row_under_the_pointer)
{
   struct hit_case {
      int x, y, row;
   };
   // The cases sit on both sides of the row edges. At x 40, y 46 is still row 2 and y 47 already
   // row 3, while 30 and 31 lie in the gap between rows 1 and 2 and give 0. Row 1 ends at x 86,
   // but rows 2 and 10 still answer at 89, beyond the part that is drawn lit.
   const hit_case game_cases[] = {
       {0, 17, 1},   {86, 29, 1},  {87, 20, 0},   {89, 20, 0},   {40, 15, 0},  {40, 16, 0},
       {40, 30, 0},  {40, 31, 0},  {0, 32, 2},    {89, 32, 2},   {90, 40, 0},  {40, 46, 2},
       {40, 47, 3},  {40, 61, 3},  {40, 62, 4},   {40, 76, 4},   {40, 77, 5},  {40, 89, 5},
       {40, 90, 0},  {40, 91, 0},  {40, 92, 6},   {40, 105, 6},  {40, 106, 7}, {40, 120, 7},
       {40, 121, 8}, {40, 135, 8}, {40, 136, 0},  {40, 137, 0},  {40, 138, 9}, {40, 150, 9},
       {40, 151, 0}, {40, 152, 0}, {40, 153, 10}, {89, 165, 10}, {40, 166, 0}, {40, 174, 0},
   };
   // These rows start at x 45 and end at 87, both included. The last case is on the title itself,
   // which is no row.
   const hit_case second_cases[] = {
       {45, 17, 1}, {87, 29, 1}, {44, 17, 0}, {88, 29, 0}, {45, 16, 0}, {45, 30, 0},
       {45, 31, 0}, {45, 32, 2}, {87, 45, 2}, {45, 46, 0}, {60, 7, 0},
   };
   for (const hit_case &t : game_cases) {
      SCOPED_TRACE(testing::Message() << "game menu " << t.x << "," << t.y);
      mouse_x = t.x;
      mouse_y = t.y;
      EXPECT_EQ(hit_test_game_menu(), t.row);
   }
   for (const hit_case &t : second_cases) {
      SCOPED_TRACE(testing::Message() << "second menu " << t.x << "," << t.y);
      mouse_x = t.x;
      mouse_y = t.y;
      EXPECT_EQ(hit_test_second_menu(), t.row);
   }
}

TEST_F(menu_bar, a_hit_test_off_the_rows_draws_nothing)
{
   mouse_x = ROW_X;
   mouse_y = row_y[10];
   ASSERT_EQ(hit_test_game_menu(), 10);
   // blit copies from its first argument to its second, so field_look now holds the screen with
   // row 10 lit. From here game_menu_closed only tells whether anything was drawn since, whatever
   // its name says.
   blit(back_buffer, field_look, 0, 0, 0, 0, screen_w, screen_h);
   mouse_y = 170;
   EXPECT_EQ(hit_test_game_menu(), 0);
   mouse_x = 300;
   EXPECT_EQ(hit_test_second_menu(), 0);
   EXPECT_GT(count_colour({0, 153, 86, 165}, COL_MENU_LIT_BACK), 0);
   EXPECT_EQ(game_menu_closed(), -1) << "the last highlight stays as it was";
}

TEST_F(menu_bar, highlighting_recolours_background_and_text_inside_the_rectangle_only)
{
   // Laid in diagonal stripes, the four colours meet each edge of the rectangle from both sides.
   // The last two have to come through unchanged even inside it.
   const int colours[] = {COL_PANEL, COL_MENU_TEXT, COL_DIALOG_TEXT, COL_MENU_LIT_BACK};
   for (int y = 0; y < 60; y++)
      for (int x = 0; x < 120; x++)
         putpixel(back_buffer, x, y, colours[(x + y) % 4]);
   highlight_menu_row(10, 20, 50, 40);
   for (int y = 0; y < 60; y++)
      for (int x = 0; x < 120; x++) {
         int was = colours[(x + y) % 4];
         // The edges count as inside. At (12, 20) the sum 32 leaves 0, a panel pixel that turns
         // lit; at (8, 20) the sum 28 leaves 0 as well, but the pixel is outside and stays.
         int inside = x >= 10 && x <= 50 && y >= 20 && y <= 40;
         int expected = !inside                ? was
                        : was == COL_PANEL     ? COL_MENU_LIT_BACK
                        : was == COL_MENU_TEXT ? COL_LIGHT_EDGE
                                               : was;
         ASSERT_EQ(getpixel(back_buffer, x, y), expected) << x << "," << y;
      }
}

TEST_F(menu_bar, every_hit_row_is_drawn_lit_with_its_check_mark_and_nothing_beyond)
{
   struct lit_case {
      int menu, row;
      int x, y;   // the pointer
      rect lit;
   };
   const lit_case cases[] = {
       {1, 1, ROW_X, row_y[1], {0, 17, 86, 29}},     {1, 2, ROW_X, row_y[2], {0, 32, 86, 46}},
       {1, 3, ROW_X, row_y[3], {0, 47, 86, 61}},     {1, 4, ROW_X, row_y[4], {0, 62, 86, 76}},
       {1, 5, ROW_X, row_y[5], {0, 77, 86, 89}},     {1, 6, ROW_X, row_y[6], {0, 92, 86, 105}},
       {1, 7, ROW_X, row_y[7], {0, 106, 86, 120}},   {1, 8, ROW_X, row_y[8], {0, 121, 86, 135}},
       {1, 9, ROW_X, row_y[9], {0, 138, 86, 150}},   {1, 10, ROW_X, row_y[10], {0, 153, 86, 165}},
       {2, 1, SECOND_TITLE_X, 23, {45, 17, 87, 29}}, {2, 2, SECOND_TITLE_X, 38, {45, 32, 87, 45}},
   };
   // This level and width put check marks at y 49 and 125, inside rows 3 and 8, so those two cases
   // also cover a mark within a lit row.
   level = LEVEL_INTERMEDIATE;
   screen_w = 1024;
   BITMAP *check = picture(OBJ_CHECK_MARK);
   // Both drop-downs are redrawn through the game menu's window.
   const int window_w = picture(OBJ_GAME_MENU)->w;
   for (const lit_case &t : cases) {
      SCOPED_TRACE(testing::Message() << "menu " << t.menu << " row " << t.row);
      // Whatever the drawing leaves out must be black for the comparison below, and nothing may
      // remain of the row lit before.
      clear_bitmap(back_buffer);
      mouse_x = t.x;
      mouse_y = t.y;
      // The hit test does the drawing as well as the finding, so this call also produces the
      // pixels examined next.
      ASSERT_EQ(t.menu == 1 ? hit_test_game_menu() : hit_test_second_menu(), t.row);

      BITMAP *menu = picture(t.menu == 1 ? OBJ_GAME_MENU : OBJ_SECOND_MENU);
      int wrong = 0, first_x = -1, first_y = -1;
      for (int y = 0; y < 180; y++)
         for (int x = 0; x < 100; x++) {
            // The expected pixel is built up in layers: the menu picture, cut at the game menu's
            // width, then the check marks, then the highlight. The scan runs past the drop-down,
            // where black is expected, to catch stray drawing.
            int expected = x < window_w && y < menu->h ? getpixel(menu, x, y) : COL_BLACK;
            if (t.menu == 1)
               for (int check_y : {49, 125})
                  if (x >= 1 && x < 1 + check->w && y >= check_y && y < check_y + check->h)
                     expected = getpixel(check, x - 1, y - check_y);
            // Comes after the check marks because the highlight recolours their pixels too; the
            // other way round, rows 3 and 8 would be expected with unlit marks.
            if (x >= t.lit.x1 && x <= t.lit.x2 && y >= t.lit.y1 && y <= t.lit.y2) {
               if (expected == COL_PANEL)
                  expected = COL_MENU_LIT_BACK;
               else if (expected == COL_MENU_TEXT)
                  expected = COL_LIGHT_EDGE;
            }
            // Only the first wrong pixel is kept for the message, as the count is still 0 just
            // then.
            if (getpixel(back_buffer, x, y) != expected && wrong++ == 0) {
               first_x = x;
               first_y = y;
            }
         }
      EXPECT_EQ(wrong, 0) << "the first at " << first_x << "," << first_y;
   }
}

TEST_F(menu_bar, check_marks_show_the_level_and_the_screen_width)
{
   // Check-mark rows: the levels custom, 1, 2, 3, then the widths 640, 800, 1024.
   const int check_y[] = {79, 34, 49, 64, 94, 109, 125};
   struct check_case {
      int level, width;
      // The y of the marks expected, one for the level and one for the width. A width of 700 fits
      // no row, and its -1 equals no entry of check_y.
      int marked[2];
   } cases[] = {
       {LEVEL_CUSTOM, 640, {79, 94}},
       {LEVEL_BEGINNER, 800, {34, 109}},
       {LEVEL_INTERMEDIATE, 1024, {49, 125}},
       {LEVEL_EXPERT, 700, {64, -1}},
   };
   for (const check_case &t : cases) {
      SCOPED_TRACE(testing::Message() << "level " << t.level << " width " << t.width);
      level = t.level;
      screen_w = t.width;
      // Marks from the case before would otherwise still be there and count as drawn.
      clear_bitmap(back_buffer);
      draw_menu_checks();
      for (int y : check_y) {
         // All seven places are checked each time, so a mark too many fails as well as one
         // missing.
         int marked = y == t.marked[0] || y == t.marked[1];
         EXPECT_EQ(picture_mismatches(OBJ_CHECK_MARK, 1, y) == 0, marked != 0) << "y " << y;
      }
   }
}

TEST_F(menu_bar, hovering_a_title_lights_it_until_the_pointer_leaves)
{
   // The script ends with the pointer still on the title, before anything can put the plain bar
   // back. Without a press no drop-down opens.
   track_until_exhausted({first_title, first_title});
   EXPECT_EQ(picture_mismatches(OBJ_MENU_BAR_FIRST, 0, 0), 0);
   EXPECT_EQ(menu_open, 0);

   track_until_exhausted({second_title, second_title});
   EXPECT_EQ(picture_mismatches(OBJ_MENU_BAR_SECOND, 0, 0), 0);

   // On a cleared buffer the plain bar can only come from the drawing done while the pointer is
   // tracked.
   clear_bitmap(back_buffer);
   track({first_title, second_title, far_away});
   EXPECT_EQ(picture_mismatches(OBJ_MENU_BAR, 0, 0), 0);
}

TEST_F(menu_bar, press_drag_and_release_on_a_row_runs_it_after_closing)
{
   // The drag passes over row 5 first, so the result also shows that the row at the release
   // decides, not the first one touched.
   track({with(first_title, 1), on_row(5, 1), on_row(3, 1), on_row(3, 0)});
   EXPECT_EQ(menu_open, 0);
   EXPECT_EQ(level, LEVEL_INTERMEDIATE);
   EXPECT_EQ(cols, 16);
   EXPECT_EQ(rows, 16);
   EXPECT_EQ(mine_total, 40);
   // The board had 8 columns and rows, so cell (15, 15) exists only once the grids are made anew.
   EXPECT_EQ(board_mask[15][15], MASK_COVERED) << "grids of the new shape";
   EXPECT_EQ(picture_mismatches(OBJ_FACE_NORMAL, face_x(), FACE_Y), 0);
}

TEST_F(menu_bar, the_command_runs_with_the_drop_down_closed)
{
   // Row 5 opens a dialog that waits for a click, so the script runs out while the command is
   // still running, and the screen shows what was there at that time.
   track_until_exhausted({with(first_title, 1), on_row(5, 1), on_row(5), on_row(5), on_row(5), on_row(5)});
   EXPECT_EQ(menu_open, 0);
   // The dialog is a 128-pixel square around the screen's centre, so its corner is at -64 and this
   // button lies 10 to the right and 100 down from it.
   EXPECT_EQ(picture_mismatches(OBJ_OK_UP, screen_w / 2 - 54, screen_h / 2 + 36), 0)
       << "the custom field dialog is open";
   EXPECT_GT(masked_mismatches(OBJ_GAME_MENU), 0);
}

TEST_F(menu_bar, a_press_released_on_the_title_keeps_the_menu_open_for_a_click)
{
   track_until_exhausted({with(first_title, 1), first_title, on_row(4), on_row(4)});
   EXPECT_EQ(menu_open, -1);
   // Highlighting turns every panel pixel of a row into the lit colour, so none is left in row 4,
   // while row 3 above it keeps its own.
   EXPECT_EQ(count_colour({0, 62, 86, 76}, COL_PANEL), 0) << "the row under the pointer is lit";
   EXPECT_GT(count_colour({0, 47, 86, 61}, COL_PANEL), 0);

   track({with(first_title, 1), first_title, on_row(4), on_row(4), on_row(4, 1), on_row(4, 0)});
   EXPECT_EQ(menu_open, 0);
   EXPECT_EQ(level, LEVEL_EXPERT);
   EXPECT_EQ(cols, 30);
   EXPECT_EQ(new_board(), -1);
}

TEST_F(menu_bar, in_a_menu_open_for_a_click_only_the_left_button_runs_a_row)
{
   // The other buttons pressed over a row neither choose it nor close the menu.
   for (int other : {BUTTON_RIGHT, BUTTON_MIDDLE}) {
      SCOPED_TRACE(other);
      // Enough steps after the click for a closed menu to run the row and return.
      track_until_exhausted({with(first_title, 1), first_title, on_row(4), on_row(4, other), on_row(4),
                             on_row(4), on_row(4), on_row(4), on_row(4)});
      EXPECT_EQ(menu_open, -1);
      EXPECT_EQ(level, LEVEL_BEGINNER);
      EXPECT_EQ(new_board(), 0);
   }

   // A right press before the left one must not spoil it: the left click still runs row 4.
   track({with(first_title, 1), first_title, on_row(4), on_row(4, BUTTON_RIGHT), on_row(4), on_row(4, 1),
          on_row(4, 0)});
   EXPECT_EQ(menu_open, 0);
   EXPECT_EQ(level, LEVEL_EXPERT);
   EXPECT_EQ(new_board(), -1);
}

TEST_F(menu_bar, a_click_outside_the_open_menu_closes_it_without_a_command)
{
   // The row hovered before does not count: only a row held with the button does.
   const pump_step outside = {300, 300, 0};
   // Row 10 is the one that asks to quit, so running the row hovered earlier by mistake would show
   // in quit_requested.
   track({with(first_title, 1), first_title, on_row(10), on_row(10), outside, with(outside, 1), outside});
   EXPECT_EQ(menu_open, 0);
   EXPECT_EQ(quit_requested, 0);
   EXPECT_EQ(new_board(), 0);
   EXPECT_EQ(game_menu_closed(), -1);
}

TEST_F(menu_bar, a_click_on_the_title_closes_the_menu_after_the_release)
{
   // Without waiting for the release the same press would open the menu again.
   track({with(first_title, 1), first_title, on_row(10), with(first_title, 1), with(first_title, 1),
          first_title, far_away});
   EXPECT_EQ(menu_open, 0);
   EXPECT_EQ(quit_requested, 0);
   EXPECT_EQ(picture_mismatches(OBJ_MENU_BAR, 0, 0), 0);
}

TEST_F(menu_bar, dragging_to_the_other_title_swaps_the_menus)
{
   // The button stays down throughout. Ending on the title leaves no row lit, so the second
   // drop-down can be compared with its plain picture.
   track_until_exhausted({with(first_title, 1), on_row(2, 1), with(second_title, 1), with(second_title, 1)});
   EXPECT_EQ(menu_open, -1);
   EXPECT_EQ(masked_mismatches(OBJ_SECOND_MENU), 0);
   EXPECT_EQ(game_menu_closed(), -1);

   // The game menu's title is tracked first, so the way back takes the main loop's next pass.
   script_start({with(second_title, 1), with(first_title, 1), with(first_title, 1), with(first_title, 1),
                 with(first_title, 1)});
   track_menu_bar();
   EXPECT_EQ(menu_open, 0);
   // Goes on with the rest of the same script, because script_start is not called in between.
   EXPECT_THROW(track_menu_bar(), script_exhausted);
   EXPECT_EQ(menu_open, -1);
   EXPECT_EQ(masked_mismatches(OBJ_GAME_MENU), 0);
}

TEST_F(menu_bar, a_click_on_the_other_title_closes_at_once_and_opens_its_menu)
{
   // Here the first menu was opened by a click. A press on the other title is not waited out as
   // one on the menu's own title is: the button is still down when the second menu opens.
   track_until_exhausted({with(first_title, 1), first_title, with(second_title, 1), with(second_title, 1)});
   EXPECT_EQ(menu_open, -1);
   EXPECT_EQ(masked_mismatches(OBJ_SECOND_MENU), 0);
   EXPECT_EQ(game_menu_closed(), -1);
}

TEST_F(menu_bar, releasing_off_the_rows_runs_nothing_though_the_last_row_stays_lit)
{
   const pump_step below = {ROW_X, 170, 0};
   track_until_exhausted({with(first_title, 1), on_row(10, 1), with(below, 1)});
   EXPECT_EQ(count_colour({0, 153, 86, 165}, COL_PANEL), 0);

   // The places are below the last row, in the gap between rows 9 and 10, just right of row 1 and
   // far from the menu. Row 10 was lit before each release, so a row remembered from the highlight
   // would ask to quit.
   for (pump_step off :
        {below, pump_step{ROW_X, 152, 0}, pump_step{88, row_y[1], 0}, pump_step{300, 300, 0}}) {
      SCOPED_TRACE(testing::Message() << off.x << "," << off.y);
      track({with(first_title, 1), on_row(10, 1), with(off, 1), off});
      EXPECT_EQ(quit_requested, 0);
      EXPECT_EQ(new_board(), 0);
   }
}

TEST_F(menu_bar, a_press_that_closes_a_menu_over_the_field_is_waited_out)
{
   // Last column and row of pixels still guarded; one further is outside.
   const int right = cols * CELL_SIZE + FIELD_LEFT;
   const int bottom = rows * CELL_SIZE + FIELD_TOP;
   struct guard_case {
      int x, y;
      // Whether tracking returns only after the button is up. If not, the button left down over
      // the board would be taken as a press on a cell.
      int waited;
   } cases[] = {
       {6, 180, 1},  {5, 180, 0},  {right, 100, 1},  {right + 1, 100, 0},
       {100, 17, 1}, {100, 16, 0}, {100, bottom, 1}, {100, bottom + 1, 0},
   };
   for (const guard_case &t : cases) {
      SCOPED_TRACE(testing::Message() << t.x << "," << t.y);
      const pump_step press = {t.x, t.y, 1};
      // Four held steps leave room for an early return, so mouse_b at the end tells the two apart:
      // 0 after a wait for the release, 1 after a return with the button down.
      track({with(first_title, 1), first_title, press, press, press, press, with(press, 0)});
      EXPECT_EQ(menu_open, 0);
      EXPECT_EQ(mouse_b, t.waited ? 0 : 1);
   }
}

TEST_F(menu_bar, the_second_menu_rows_only_close_the_menu)
{
   for (int row_top : {17, 32}) {
      SCOPED_TRACE(row_top);
      const pump_step row = {60, row_top + 5, 0};
      // The press on the title is dragged to the row and let go there, 5 pixels below its top: y
      // 22 and y 37.
      track({with(second_title, 1), with(row, 1), row});
      EXPECT_EQ(menu_open, 0);
      EXPECT_EQ(new_board(), 0);
      EXPECT_EQ(level, LEVEL_BEGINNER);
      EXPECT_EQ(game_menu_closed(), -1);
   }
}

class menu_command : public menu_bar {
 protected:
   // Runs a command; the result is the number of times the pump rested.
   static int run(int menu, int row, std::vector<pump_step> steps = {far_away})
   {
      steps.insert(steps.end(), 4, steps.back());
      script_start(steps);
      execute_menu_command(menu, row);
      return script_rests();
   }

   static void lose_and_run_the_clock()
   {
      // Lost and won are set together, which no test of a real game needs, so that a new game
      // shows by clearing each of the three flags.
      game_lost = -1;
      game_won = -1;
      clock_state = -1;
   }

   // The custom dialog's corner: a 128-pixel square centred on the screen.
   static int dialog_x() { return screen_w / 2 - 64; }
   static int dialog_y() { return screen_h / 2 - 64; }

   // A lost game with its clock running, then the custom row, and a click on the dialog button at dx.
   static void click_in_custom_dialog(int dx)
   {
      const pump_step button = {dialog_x() + dx, dialog_y() + 110, 0};
      lose_and_run_the_clock();
      run(1, 5, {with(button, 1), button});
   }
};

TEST_F(menu_command, new_game_keeps_level_and_size)
{
   lose_and_run_the_clock();
   run(1, 1);
   EXPECT_EQ(new_board(), -1);
   EXPECT_EQ(game_lost, 0);
   EXPECT_EQ(game_won, 0);
   EXPECT_EQ(clock_state, 0);
   EXPECT_EQ(level, LEVEL_BEGINNER);
   EXPECT_EQ(cols, 8);
}

TEST_F(menu_command, a_level_row_starts_a_game_of_the_preset_size)
{
   struct level_case {
      // From the largest to the smallest, so that the later cases shrink the window and leave
      // something at its right to be cleared away.
      int row, level, rows, cols, mines;
   } cases[] = {{4, 3, 16, 30, 99}, {3, 2, 16, 16, 40}, {2, 1, 8, 8, 10}};
   for (const level_case &t : cases) {
      SCOPED_TRACE(t.row);
      // A row whose level is already in force does nothing, so the level has to differ before each
      // run.
      level = LEVEL_CUSTOM;
      lose_and_run_the_clock();
      run(1, t.row);
      EXPECT_EQ(level, t.level);
      EXPECT_EQ(rows, t.rows);
      EXPECT_EQ(cols, t.cols);
      EXPECT_EQ(mine_total, t.mines);
      EXPECT_EQ(board_mask[t.cols - 1][t.rows - 1], MASK_COVERED);
      EXPECT_EQ(game_lost, 0);
      EXPECT_EQ(game_won, 0);
      EXPECT_EQ(clock_state, 0);
      EXPECT_EQ(getpixel(back_buffer, window_right() + 1, 20), COL_BLACK)
          << "the larger window before was cleared away";
      board_mask[0][0] = MASK_FLAG;
   }
}

TEST_F(menu_command, rows_that_change_nothing_do_nothing)
{
   struct idle_case {
      // The cases are levels and widths already in force, the second menu's rows, and row and menu
      // numbers outside the range.
      int menu, row, level, width, height;
   } cases[] = {
       {1, 2, LEVEL_BEGINNER, 800, 600}, {1, 3, LEVEL_INTERMEDIATE, 800, 600},
       {1, 4, LEVEL_EXPERT, 800, 600},   {1, 6, LEVEL_BEGINNER, 640, 480},
       {1, 7, LEVEL_BEGINNER, 800, 600}, {1, 8, LEVEL_BEGINNER, 1024, 768},
       {1, 7, LEVEL_BEGINNER, 800, 768},   // only the width is compared
       {2, 1, LEVEL_BEGINNER, 800, 600}, {2, 2, LEVEL_BEGINNER, 800, 600},
       {1, 0, LEVEL_BEGINNER, 800, 600}, {1, 11, LEVEL_BEGINNER, 800, 600},
       {0, 1, LEVEL_BEGINNER, 800, 600}, {3, 1, LEVEL_BEGINNER, 800, 600},
   };
   for (const idle_case &t : cases) {
      SCOPED_TRACE(testing::Message() << t.menu << ", " << t.row);
      level = t.level;
      screen_w = t.width;
      screen_h = t.height;
      lose_and_run_the_clock();
      EXPECT_EQ(run(t.menu, t.row), 0);
      EXPECT_EQ(new_board(), 0);
      EXPECT_EQ(level, t.level);
      EXPECT_EQ(cols, 8);
      EXPECT_EQ(game_lost, -1);
      EXPECT_EQ(clock_state, -1);
      EXPECT_EQ(screen_w, t.width);
      EXPECT_EQ(screen_h, t.height);
      // Still 0, so no mode was noted as the one to go back to and no switch was begun.
      EXPECT_EQ(prev_screen_w, 0);
      EXPECT_EQ(quit_requested, 0);
   }
}

TEST_F(menu_command, the_custom_row_starts_the_accepted_field)
{
   const pump_step accept = {dialog_x() + 30, dialog_y() + 110, 0};
   lose_and_run_the_clock();
   // The script ends at the new field's first frame, before its board is made: a mine count the
   // field cannot hold would keep the placement from ever ending.
   script_start({with(accept, 1), accept});
   EXPECT_THROW(execute_menu_command(1, 5), script_exhausted);
   EXPECT_EQ(level, LEVEL_CUSTOM);
   // These stop the test on a mismatch, since the second part below does make the board and would
   // not end with more mines than the field holds.
   ASSERT_EQ(rows, 7);
   ASSERT_EQ(cols, 7);
   ASSERT_EQ(mine_total, 1);
   EXPECT_EQ(game_lost, 0);
   EXPECT_EQ(clock_state, 0);
   EXPECT_EQ(picture_mismatches(OBJ_CELL_COVERED, cell_x(6), cell_y(6)), 0);
   EXPECT_EQ(getpixel(back_buffer, dialog_x() + 64, dialog_y() + 64), COL_BLACK)
       << "the dialog was cleared away";

   click_in_custom_dialog(30);   // accept, and on to the new board
   EXPECT_EQ(new_board(), -1);
   EXPECT_EQ(board_mask[6][6], MASK_COVERED);
}

TEST_F(menu_command, a_cancelled_custom_field_changes_nothing)
{
   // The same click as for accepting, 60 pixels further right.
   click_in_custom_dialog(90);   // cancel
   EXPECT_EQ(level, LEVEL_BEGINNER);
   EXPECT_EQ(cols, 8);
   EXPECT_EQ(new_board(), 0);
   EXPECT_EQ(game_lost, -1);
   EXPECT_EQ(clock_state, -1);
}

TEST_F(menu_command, best_times_opens_the_list_and_exit_asks_to_quit)
{
   // One step is enough: the list waits for a click, so the script ends with it open and its two
   // buttons drawn.
   script_start({far_away});
   EXPECT_THROW(execute_menu_command(1, 9), script_exhausted);
   EXPECT_EQ(picture_mismatches(OBJ_RESET_UP, screen_w / 2 - 100, screen_h / 2 + 40), 0);
   EXPECT_EQ(picture_mismatches(OBJ_OK_UP, screen_w / 2 + 40, screen_h / 2 + 40), 0);

   run(1, 10);
   EXPECT_EQ(quit_requested, -1);
   EXPECT_EQ(new_board(), 0);
}

// Without a display every mode is refused, and so is the way back to the previous one, which
// ends the program after the clean-ups registered for an error, the save as the game registers it:
// the switch is watched from a child process.
TEST_F(menu_command, a_resolution_row_switches_away_from_the_mode_in_force)
{
   // Each number is padded to four characters and followed by a line break, so width and height
   // take 5 + 5 = 10 characters, the length compared below.
   struct mode_case {
      int row, width, height;
      const char *kept;
   } cases[] = {{6, 800, 600, "800 \n600 \n"}, {7, 1024, 768, "1024\n768 \n"}};
   for (const mode_case &t : cases) {
      SCOPED_TRACE(t.row);
      screen_w = t.width;
      screen_h = t.height;
      // A file left from an earlier run or case could pass for the one that the child process is
      // to write.
      remove("game.cfg");
      // The library would take the test's memory screen for its own and free it.
      EXPECT_EXIT((screen = nullptr, at_exit(save_settings, -1), run(1, t.row)), testing::ExitedWithCode(1),
                  "");
      // The child's variables are lost with it, so the saved file is what carries its screen size
      // back to this process.
      EXPECT_EQ(read_file("game.cfg").substr(0, 10), t.kept) << "the mode in force was the one to go back to";
   }
}

}   // namespace
