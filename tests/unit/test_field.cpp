/*
 * Checks start_field and redraw_field by what they leave in the game's globals and on the back
 * buffer. A test sets the level, or lays a board and its masks by hand, calls the function, then
 * compares pixels with the catalogue's pictures or plain colours. The masks must be laid before
 * redraw_field, which reads them to draw cells, count flags, judge the win and choose the face.
 * The text boards list rows, while the grids are indexed by column, then row.
 */
#include <gtest/gtest.h>
#include <vector>

#include "board_fixture.h"
#include "game/game.h"
#include "game_state.h"
#include "geometry.h"
#include "layout.h"
#include "resources.h"
#include "test_support.h"
#include "view/draw.h"

namespace {

class field : public ::testing::Test {
 protected:
   void SetUp() override
   {
      reset_game_state();
      level = LEVEL_CUSTOM;   // no records, so a win never opens a dialog here
   }

   static int face_shows(int index) { return picture_mismatches(index, face_x(), FACE_Y) == 0; }
};

TEST_F(field, the_presets_set_the_size_and_the_counter_and_leave_the_game_alone)
{
   struct preset {
      int level, rows, cols, mines;
   };
   // The first three levels bring their own numbers, so the 9, 11 and 12 set below must be
   // overwritten. The custom level and the unknown level 7 must leave them as they are.
   const std::vector<preset> presets = {
       {LEVEL_BEGINNER, 8, 8, 10},
       {LEVEL_INTERMEDIATE, 16, 16, 40},
       {LEVEL_EXPERT, 16, 30, 99},
       {LEVEL_CUSTOM, 9, 11, 12},
       {7, 9, 11, 12},
   };
   for (const preset &p : presets) {
      SCOPED_TRACE(testing::Message() << "level " << p.level);
      // Put back for each preset: after the expert pass the custom one would otherwise start from
      // 16, 30 and 99.
      rows = 9;
      cols = 11;
      mine_total = 12;
      level = p.level;
      game_lost = game_won = clock_state = -1;
      start_field();
      EXPECT_EQ(rows, p.rows);
      EXPECT_EQ(cols, p.cols);
      EXPECT_EQ(mine_total, p.mines);
      EXPECT_EQ(mines_left, p.mines);
      EXPECT_EQ(game_lost, -1);
      EXPECT_EQ(game_won, -1);
      EXPECT_EQ(clock_state, -1);
      EXPECT_EQ(board_map, nullptr) << "the grids are not the field's to make";
   }
}

TEST_F(field, a_new_field_has_its_frame_the_normal_face_and_every_cell_covered)
{
   level = LEVEL_BEGINNER;
   start_field();
   // The last pixel column and row, not the size: the window is 171 pixels wide and 216 high.
   const int R = 170, B = 215;   // 8 columns and 8 rows
   ASSERT_EQ(window_right(), R);
   ASSERT_EQ(window_bottom(), B);

   EXPECT_EQ(picture_mismatches(OBJ_MENU_BAR, 0, 0), 0);
   EXPECT_EQ(off_colour(MENU_BAR_W, 0, R, MENU_BAR_BOTTOM, COL_PANEL), 0) << "the strip right of the bar";
   // The edges are two pixels thick. The light ones stop at R - 2 and B - 2, so the dark ones own
   // the two corners where both meet.
   EXPECT_EQ(off_colour(0, 15, R - 2, 16, COL_LIGHT_EDGE), 0) << "top edge";
   EXPECT_EQ(off_colour(0, 15, 1, B - 2, COL_LIGHT_EDGE), 0) << "left edge";
   EXPECT_EQ(off_colour(0, B - 1, R, B, COL_DARK_EDGE), 0) << "bottom edge, with the bottom-left corner";
   EXPECT_EQ(off_colour(R - 1, 15, R, B, COL_DARK_EDGE), 0) << "right edge, with the top-right corner";
   EXPECT_EQ(off_colour(2, 17, R - 2, 18, COL_PANEL), 0) << "panel above the face";
   EXPECT_EQ(off_colour(2, B - 4, R - 2, B - 2, COL_PANEL), 0) << "panel below the cells";
   EXPECT_EQ(off_colour(R + 1, 0, R + 20, B + 20, COL_BLACK), 0) << "nothing right of the window";
   EXPECT_EQ(off_colour(0, B + 1, R, B + 20, COL_BLACK), 0) << "nothing below the window";

   EXPECT_EQ(face_x(), 70);
   EXPECT_TRUE(face_shows(OBJ_FACE_NORMAL));
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++)
         ASSERT_EQ(picture_mismatches(OBJ_CELL_COVERED, cell_x(c), cell_y(r)), 0) << c << "," << r;
}

// One row of cells holding every code, plus two codes that have no picture.
TEST_F(field, every_code_draws_its_picture_and_the_short_lived_ones_turn_back)
{
   // Indexed by mask code, from 0 to 16. Three codes share the open picture, so pixels alone
   // cannot tell them apart; the grid checks after the redraw do.
   const std::vector<int> picture_of = {
       OBJ_CELL_OPEN,    OBJ_CELL_1,    OBJ_CELL_2,        OBJ_CELL_3,          OBJ_CELL_4,
       OBJ_CELL_5,       OBJ_CELL_6,    OBJ_CELL_7,        OBJ_CELL_8,          OBJ_CELL_MINE,
       OBJ_CELL_OPEN,    OBJ_CELL_FLAG, OBJ_CELL_QUESTION, OBJ_CELL_WRONG_FLAG, OBJ_CELL_EXPLODED,
       OBJ_CELL_COVERED, OBJ_CELL_OPEN,
   };
   const int codes = static_cast<int>(picture_of.size());
   // Two columns more than there are codes: 0 to 16 take the codes with a picture, 17 and 18 the
   // two without.
   lay_board({std::string(codes + 2, '.'), std::string(codes + 2, '*')});
   for (int code = 0; code < codes; code++)
      board_mask[code][0] = code;
   board_map[MASK_VISITED][0] = MAP_VISITED;
   board_mask[codes][0] = MASK_VISITED + 1;
   board_mask[codes + 1][0] = -1;

   redraw_field();
   for (int code = 0; code < codes; code++)
      EXPECT_EQ(picture_mismatches(picture_of[code], cell_x(code), cell_y(0)), 0) << "code " << code;
   for (int c = codes; c < codes + 2; c++)
      EXPECT_EQ(
          off_colour(cell_x(c), cell_y(0), cell_x(c) + CELL_SIZE - 1, cell_y(0) + CELL_SIZE - 1, COL_PANEL),
          0)
          << "column " << c;
   // One pressed cell is enough to change the face. The redraw draws that cell open and then sets
   // its mask back to covered, so the pressed look lasts for one redraw.
   EXPECT_TRUE(face_shows(OBJ_FACE_CELL_PRESSED));
   EXPECT_EQ(board_mask[MASK_PRESSED][0], MASK_COVERED);
   EXPECT_EQ(board_mask[MASK_VISITED][0], MASK_OPEN);
   EXPECT_EQ(board_map[MASK_VISITED][0], MAP_EMPTY);

   // The next redraw shows the pressed cell covered and the face normal again.
   redraw_field();
   EXPECT_EQ(picture_mismatches(OBJ_CELL_COVERED, cell_x(MASK_PRESSED), cell_y(0)), 0);
   EXPECT_EQ(picture_mismatches(OBJ_CELL_OPEN, cell_x(MASK_VISITED), cell_y(0)), 0);
   EXPECT_TRUE(face_shows(OBJ_FACE_NORMAL));
}

TEST_F(field, the_counter_is_mines_less_flags_and_never_below_zero)
{
   lay_board({
       "*..*.",
       ".*...",
       ".....",
   });
   struct flagging {
      int flags, left;
   };
   // With three mines, two flags leave 1, and five would give -2, which is held at 0. The flags
   // fill cells from the top left whether or not a mine lies there, so a wrong flag counts like a
   // right one.
   for (const flagging &f : std::vector<flagging>{{0, 3}, {2, 1}, {3, 0}, {5, 0}, {9, 0}}) {
      lay_masks({"#####", "#####", "#####"});
      for (int i = 0; i < f.flags; i++)
         board_mask[i % cols][i / cols] = MASK_FLAG;
      mines_left = -7;
      redraw_field();
      EXPECT_EQ(mines_left, f.left) << f.flags << " flags";
   }
}

// After a switch to a smaller mode a field can be larger than the buffer: its edge cells are cut.
TEST_F(field, cells_beyond_the_buffer_edges_are_clipped)
{
   lay_board(board_text(28, std::string(40, '.')));   // the last cell ends at x 804 and y 610
   ASSERT_GT(cell_x(cols - 1) + CELL_SIZE, back_buffer->w);
   ASSERT_GT(cell_y(rows - 1) + CELL_SIZE, back_buffer->h);
   redraw_field();
   // Where the lines of a bitmap lie end to end in memory, pixels written past the right end of
   // one land at the start of the next, so a missing clip would damage this edge.
   EXPECT_EQ(off_colour(0, FRAME_TOP, 1, back_buffer->h - 1, COL_LIGHT_EDGE), 0)
       << "left edge untouched by the cut rows";
   BITMAP *covered = picture(OBJ_CELL_COVERED);
   int x = cell_x(cols - 1), y = cell_y(rows - 1), wrong = 0;
   for (int py = 0; y + py < back_buffer->h; py++)
      for (int px = 0; x + px < back_buffer->w; px++)
         wrong += getpixel(back_buffer, x + px, y + py) != getpixel(covered, px, py);
   EXPECT_EQ(wrong, 0);
}

struct win_case {
   const char *what;
   board_text layout;
   board_text masks;
   int lost;
   int won;
   int face;
};

TEST_F(field, a_field_is_won_when_every_safe_cell_is_open_and_no_mine_exploded)
{
   // In the first case the mines lie at column 0, row 0 and column 1, row 1. The other four cells
   // are open, which wins with one mine covered and the other flagged. The last case has no safe
   // cell left to open, so its first redraw wins.
   const std::vector<win_case> cases = {
       {"every safe cell open, mines covered or flagged",
        {"*..", ".*."},
        {"#21", "2F1"},
        0,
        -1,
        OBJ_FACE_WON},
       {"opened by a flood, still marked", {"*...", "...."}, {"#1vv", "11v0"}, 0, -1, OBJ_FACE_WON},
       {"a safe cell still covered", {"*..", ".*."}, {"#2#", "2F1"}, 0, 0, OBJ_FACE_NORMAL},
       {"a safe cell flagged", {"*..", ".*."}, {"#2F", "2F1"}, 0, 0, OBJ_FACE_NORMAL},
       {"a safe cell question-marked", {"*..", ".*."}, {"#2?", "2F1"}, 0, 0, OBJ_FACE_NORMAL},
       {"a safe cell pressed", {"*..", ".*."}, {"#2p", "2F1"}, 0, 0, OBJ_FACE_CELL_PRESSED},
       {"a lost game never wins", {"*..", ".*."}, {"!21", "2*1"}, -1, 0, OBJ_FACE_LOST},
       {"a field wholly of mines wins at once", {"***", "***"}, {"###", "###"}, 0, -1, OBJ_FACE_WON},
   };
   for (const win_case &k : cases) {
      SCOPED_TRACE(k.what);
      // The loop stays within one test, so SetUp does not run between cases. The custom level has
      // to be chosen again after this reset, before a redraw can win.
      reset_game_state();
      level = LEVEL_CUSTOM;
      elapsed_seconds = 5;
      lay_board(k.layout);
      lay_masks(k.masks);
      game_lost = k.lost;
      redraw_field();
      EXPECT_EQ(game_won, k.won);
      EXPECT_TRUE(face_shows(k.face));
   }
}

TEST_F(field, a_won_game_stays_won_on_every_redraw)
{
   lay_board({"*..", "..."});
   lay_masks({"F11", "111"});
   redraw_field();
   ASSERT_EQ(game_won, -1);
   board_mask[1][0] = MASK_COVERED;   // never happens in play: only a new game clears the flag
   redraw_field();
   EXPECT_EQ(game_won, -1);
}

}   // namespace
