#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "game_state.h"
#include "platform/datafile.h"
#include "program/game_data.h"
#include "resources.h"
#include "view/draw.h"

namespace {

const RGB *palette() { return static_cast<RGB *>(game_data[OBJ_PALETTE].dat); }

// Compares what two palette entries look like, not their numbers: two different indices can hold
// the same colour and still match.
int same_rgb(int a, int b)
{
   const RGB *pal = palette();
   return pal[a].r == pal[b].r && pal[a].g == pal[b].g && pal[a].b == pal[b].b;
}

// Weighted grey value of a palette entry. The weights add up to 100 and a component goes up to 63,
// so a grey of 40, 40, 40 gives 4000. The thresholds in the tests are on this scale.
int brightness(int index)
{
   const RGB &c = palette()[index];
   return c.r * 30 + c.g * 59 + c.b * 11;   // 0 .. 6300
}

int is_black(int index) { return same_rgb(index, COL_BLACK); }

struct rect_area {
   int x1, y1, x2, y2;
};

// Pixels of a picture's rectangle that fail a test, as "x,y=colour" for the message.
template <typename Test> std::string failing_pixels(int index, rect_area r, Test ok)
{
   // Stays empty when the whole rectangle passes. It takes no new entry once it has 200
   // characters, which keeps a failure message readable.
   std::string bad;
   BITMAP *bmp = picture(index);
   for (int y = r.y1; y <= r.y2; y++) {
      for (int x = r.x1; x <= r.x2; x++) {
         // The test is asked before the length is looked at, so it sees the whole rectangle even
         // when the list is full. Callers whose test also counts pixels rely on that.
         int c = getpixel(bmp, x, y);
         if (!ok(c, x, y) && bad.size() < 200)
            bad += " " + std::to_string(x) + "," + std::to_string(y) + "=" + std::to_string(c);
      }
   }
   return bad;
}

template <typename Visit> void for_each_pixel(int index, rect_area r, Visit visit)
{
   for (int y = r.y1; y <= r.y2; y++) {
      for (int x = r.x1; x <= r.x2; x++)
         visit(getpixel(picture(index), x, y), x, y);
   }
}

// Returns -1 for equal and 0 for different. Sizes are compared first, since getpixel gives -1
// outside a bitmap and the loops follow the size of the first one only.
int pixels_equal(BITMAP *a, BITMAP *b)
{
   if (a->w != b->w || a->h != b->h)
      return 0;
   for (int y = 0; y < a->h; y++) {
      for (int x = 0; x < a->w; x++) {
         if (getpixel(a, x, y) != getpixel(b, x, y))
            return 0;
      }
   }
   return -1;
}

TEST(art_catalogue, every_object_has_the_kind_and_size_the_game_draws_with)
{
   struct group {
      std::vector<int> objects;
      int w, h;
   };
   const std::vector<group> sizes = {
       {{0, 5, 10, 11, 12, 13, 28, 32, 33, 35, 37, 38, 44, 45, 46}, 20, 20},
       {{16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}, 15, 20},
       {{39, 40, 41, 42, 43}, 30, 30},
       {{27, 29, 30}, 90, 15},
       {{14}, 91, 170},
       {{15}, 94, 54},
       {{8}, 10, 10},
       {{9}, 128, 128},
       {{34}, 320, 160},
       {{36}, 250, 100},
       {{1, 2, 3, 4}, 46, 17},
       {{6, 7}, 92, 17},
   };
   std::set<int> seen;
   for (const group &g : sizes) {
      for (int index : g.objects) {
         SCOPED_TRACE(catalogue[index].name);
         EXPECT_EQ(catalogue[index].type, DAT_BITMAP) << index;
         EXPECT_EQ(catalogue[index].w, g.w) << index;
         EXPECT_EQ(catalogue[index].h, g.h) << index;
         ASSERT_EQ(game_data[index].type, DAT_BITMAP) << index;
         EXPECT_EQ(picture(index)->w, g.w) << index;
         EXPECT_EQ(picture(index)->h, g.h) << index;
         EXPECT_EQ(bitmap_color_depth(picture(index)), 8) << index;
         seen.insert(index);
      }
   }
   EXPECT_EQ(catalogue[OBJ_PALETTE].type, DAT_PALETTE);
   EXPECT_EQ(game_data[OBJ_PALETTE].type, DAT_PALETTE);
   EXPECT_EQ(seen.size(), static_cast<size_t>(OBJ_COUNT - 1));
   EXPECT_EQ(game_data[OBJ_COUNT].type, DAT_END);
   EXPECT_TRUE(catalogue_matches(game_data, game_dat_objects.data(), OBJ_COUNT));
}

TEST(art_palette, the_colours_the_game_draws_with)
{
   const RGB *pal = palette();
   EXPECT_EQ(pal[COL_BLACK].r + pal[COL_BLACK].g + pal[COL_BLACK].b, 0);
   EXPECT_TRUE(same_rgb(COL_MENU_TEXT, COL_BLACK)) << "the custom dialog erases its cursor in 10";
   for (int i = 0; i < PAL_SIZE; i++) {
      // Allegro palettes hold six bits a component, hence 63 as the top value.
      EXPECT_LE(pal[i].r, 63) << i;
      EXPECT_LE(pal[i].g, 63) << i;
      EXPECT_LE(pal[i].b, 63) << i;
   }
   // Edges and panel read as a bevel: light over panel over dark.
   EXPECT_GT(brightness(COL_LIGHT_EDGE), brightness(COL_PANEL));
   EXPECT_GT(brightness(COL_PANEL), brightness(COL_DARK_EDGE));
   // The dark edge must still differ from pure black.
   EXPECT_GT(brightness(COL_DARK_EDGE), 0);
   // Texts printed on black, and the lit menu row's text on its background, stand out.
   for (int text : {COL_DIALOG_TEXT, COL_TYPED_NAME, COL_CURSOR})
      EXPECT_GT(brightness(text), 3500) << text;
   EXPECT_FALSE(same_rgb(COL_TYPED_NAME, COL_DIALOG_TEXT));
   EXPECT_GT(brightness(COL_LIGHT_EDGE) - brightness(COL_MENU_LIT_BACK), 3500);
   EXPECT_GT(brightness(COL_PANEL) - brightness(COL_MENU_LIT_BACK), 1500);
   // Allegro draws its default mouse pointer in 15 and 16, the white and black it found in the
   // default palette; with a dark 15 the pointer would vanish on the field.
   constexpr int POINTER_FILL = 15;
   EXPECT_GT(brightness(POINTER_FILL), brightness(COL_PANEL));
}

// The highlight rectangles of the menu rows, and the check-mark places of the game menu.
const std::vector<rect_area> game_rows = {
    {0, 17, 86, 29},  {0, 32, 86, 46},   {0, 47, 86, 61},   {0, 62, 86, 76},   {0, 77, 86, 89},
    {0, 92, 86, 105}, {0, 106, 86, 120}, {0, 121, 86, 135}, {0, 138, 86, 150}, {0, 153, 86, 165},
};
const std::vector<rect_area> second_rows = {{45, 17, 87, 29}, {45, 32, 87, 45}};
// Top line of each check mark in the game menu. The place at 34 covers y 34..43 and so lies in the
// row 32..46. The first row and the last two have no place.
const std::vector<int> check_places = {34, 49, 64, 79, 94, 109, 125};
constexpr int CHECK_X = 1;
constexpr int CHECK_SIDE = 10;
constexpr int ROW_TEXT_LEFT = 12;   // the check marks take x 1..10

// Both corners belong to an area, so a pixel at x2 or y2 counts as inside. Returns -1 for inside
// and 0 for outside, also for an empty list.
int inside_any(const std::vector<rect_area> &areas, int x, int y)
{
   for (const rect_area &a : areas) {
      if (x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2)
         return -1;
   }
   return 0;
}

// One open menu as it is drawn. The coordinates are those of the picture, rows points at the table
// of highlight rectangles, and text_left is the leftmost x at which a label may have ink.
struct drop_down {
   int object;
   int bar_object;   // the bar with the same title lit
   rect_area title, box;
   const std::vector<rect_area> *rows;
   int text_left;
};
const std::vector<drop_down> drop_downs = {
    {OBJ_GAME_MENU, OBJ_MENU_BAR_FIRST, {0, 0, 42, 14}, {0, 15, 90, 169}, &game_rows, ROW_TEXT_LEFT},
    {OBJ_SECOND_MENU, OBJ_MENU_BAR_SECOND, {43, 0, 80, 14}, {43, 15, 93, 53}, &second_rows, 47},
};

TEST(art_menus, drop_downs_are_see_through_outside_their_title_and_box)
{
   for (const drop_down &d : drop_downs) {
      BITMAP *bmp = picture(d.object);
      rect_area all = {0, 0, bmp->w - 1, bmp->h - 1};
      auto outside_is_clear = [&](int c, int x, int y) {
         return inside_any({d.title, d.box}, x, y) || c == COL_BLACK;
      };
      EXPECT_EQ(failing_pixels(d.object, all, outside_is_clear), "") << d.object;
      // A 0 inside the title or a row would let the field show through the open menu.
      auto opaque = [](int c, int, int) { return c != COL_BLACK; };
      // Only the title and the rows must be opaque. The rest of the box is not tested for it.
      EXPECT_EQ(failing_pixels(d.object, d.title, opaque), "") << d.object;
      for (const rect_area &row : *d.rows)
         EXPECT_EQ(failing_pixels(d.object, row, opaque), "") << d.object << " row at " << row.y1;
      // The open title looks exactly like the lit title of the bar under it.
      auto as_lit_bar = [&](int c, int x, int y) { return c == getpixel(picture(d.bar_object), x, y); };
      EXPECT_EQ(failing_pixels(d.object, d.title, as_lit_bar), "") << d.object;
   }
}

TEST(art_menus, row_labels_are_menu_text_on_panel_and_lie_inside_their_rows)
{
   for (const drop_down &d : drop_downs) {
      // Recolouring turns exactly 27 and 10 into the lit look, so a label uses nothing else.
      for (const rect_area &row : *d.rows) {
         // Starts at text_left rather than at the row's own left edge, which leaves out the strip
         // where check marks go.
         rect_area text = {d.text_left, row.y1, row.x2, row.y2};
         auto two_colours = [](int c, int, int) { return c == COL_PANEL || c == COL_MENU_TEXT; };
         EXPECT_EQ(failing_pixels(d.object, text, two_colours), "") << d.object << " row at " << row.y1;
         // The rule is turned round: label pixels are the ones that fail it, so a list that is not
         // empty proves the row has a label.
         auto ink = [](int c, int, int) { return c != COL_MENU_TEXT; };
         EXPECT_NE(failing_pixels(d.object, text, ink), "")
             << d.object << " row at " << row.y1 << " has no label";
      }
      // Menu text anywhere else would stay black on a lit row or be cut by the highlight.
      auto text_in_rows = [&](int c, int x, int y) {
         return c != COL_MENU_TEXT || (inside_any(*d.rows, x, y) && x >= d.text_left);
      };
      EXPECT_EQ(failing_pixels(d.object, d.box, text_in_rows), "") << d.object;
   }
}

TEST(art_menus, check_marks_fit_their_places_on_plain_and_lit_rows)
{
   BITMAP *mark = picture(OBJ_CHECK_MARK);
   int ink = 0;
   for_each_pixel(OBJ_CHECK_MARK, {0, 0, CHECK_SIDE - 1, CHECK_SIDE - 1}, [&](int c, int, int) {
      // Counts the pixels of the tick itself. None of the mark may be COL_BLACK, the colour the
      // menus use for see-through.
      ink += c == COL_MENU_TEXT;
      EXPECT_NE(c, COL_BLACK);
   });
   EXPECT_GT(ink, 8);

   for (int y : check_places) {
      rect_area place = {CHECK_X, y, CHECK_X + CHECK_SIDE - 1, y + CHECK_SIDE - 1};
      SCOPED_TRACE(y);
      // Tests the first and last line of the place, y and y + 9. No gap between rows is crossed,
      // as 125..134 within 121..135 shows for the lowest place.
      ASSERT_TRUE(inside_any(game_rows, CHECK_X, y) && inside_any(game_rows, CHECK_X, y + CHECK_SIDE - 1));
      // No label reaches into the place, and the mark repeats the menu around its tick.
      auto free_of_text = [](int c, int, int) { return c != COL_MENU_TEXT; };
      EXPECT_EQ(failing_pixels(OBJ_GAME_MENU, place, free_of_text), "");
      auto matches_menu = [&](int c, int x, int py) {
         // Turns a menu position into one of the mark: for the place at 34, menu pixel (1, 34)
         // meets mark pixel (0, 0). Outside the tick the two must agree, or drawing the mark would
         // leave a visible square.
         int m = getpixel(mark, x - CHECK_X, py - y);
         return m == COL_MENU_TEXT || m == c;
      };
      EXPECT_EQ(failing_pixels(OBJ_GAME_MENU, place, matches_menu), "");
   }
}

TEST(art_menus, bars_light_only_their_own_title)
{
   const rect_area first = {0, 0, 42, 14}, second = {43, 0, 80, 14};
   // Compares the plain bar with a lit one over all 90 by 15 pixels and lets them differ inside
   // the given title only.
   auto differs_only_in = [](int lit, rect_area title) {
      return failing_pixels(OBJ_MENU_BAR, {0, 0, 89, 14}, [&](int c, int x, int y) {
         return inside_any({title}, x, y) || c == getpixel(picture(lit), x, y);
      });
   };
   EXPECT_EQ(differs_only_in(OBJ_MENU_BAR_FIRST, first), "");
   EXPECT_EQ(differs_only_in(OBJ_MENU_BAR_SECOND, second), "");
   // The comparisons above would also pass for two identical bars, so these make sure that
   // lighting changes something.
   EXPECT_FALSE(pixels_equal(picture(OBJ_MENU_BAR), picture(OBJ_MENU_BAR_FIRST)));
   EXPECT_FALSE(pixels_equal(picture(OBJ_MENU_BAR), picture(OBJ_MENU_BAR_SECOND)));
   for (rect_area title : {first, second}) {
      // Turned round as for the row labels: the failing pixels are the label's ink.
      auto no_text = [](int c, int, int) { return c != COL_MENU_TEXT; };
      EXPECT_NE(failing_pixels(OBJ_MENU_BAR, title, no_text), "")
          << "a title without a label at " << title.x1;
   }
}

// Where the dialogs' code prints, blanks or erases, the pictures must be black.
struct black_area {
   int object;
   rect_area area;
   const char *what;
};
// Text areas are written as characters times 8 pixels. A record of 24 characters from x 110 ends
// at 110 + 192 - 1 = 301, and its line is 8 pixels high, 38..45 for the first.
const std::vector<black_area> black_areas = {
    {OBJ_CUSTOM_DIALOG, {60, 7, 93, 19}, "rows field"},
    {OBJ_CUSTOM_DIALOG, {60, 27, 93, 38}, "columns field"},
    {OBJ_CUSTOM_DIALOG, {60, 45, 93, 56}, "mines field"},
    {OBJ_BEST_TIMES_DIALOG, {110, 38, 110 + 24 * 8 - 1, 45}, "beginner record"},
    {OBJ_BEST_TIMES_DIALOG, {110, 63, 110 + 24 * 8 - 1, 70}, "intermediate record"},
    {OBJ_BEST_TIMES_DIALOG, {110, 86, 110 + 24 * 8 - 1, 93}, "expert record"},
    {OBJ_RECORD_DIALOG, {7, 22, 7 + 29 * 8 - 1, 29}, "first message"},
    {OBJ_RECORD_DIALOG, {7, 32, 7 + 29 * 8 - 1, 39}, "second message"},
    {OBJ_RECORD_DIALOG, {7, 42, 7 + 29 * 8 - 1, 49}, "third message"},
    {OBJ_RECORD_DIALOG, {17, 61, 17 + 12 * 8 - 1, 68}, "name, blanked with twelve spaces"},
    {OBJ_RECORD_DIALOG, {15, 60, 15, 69}, "cursor"},
};

TEST(art_dialogs, the_game_prints_and_erases_on_black)
{
   for (const black_area &b : black_areas) {
      // Compares by colour, so an area may also use another index that looks black, such as
      // COL_MENU_TEXT.
      auto black = [](int c, int, int) { return is_black(c); };
      EXPECT_EQ(failing_pixels(b.object, b.area, black), "") << b.what;
   }
   // The cursor is erased in colour 10: at x 62 it must leave the field as it was.
   for (rect_area cursor : {rect_area{62, 8, 62, 17}, rect_area{62, 27, 62, 36}, rect_area{62, 45, 62, 54}}) {
      auto erased_look = [](int c, int, int) { return same_rgb(c, COL_MENU_TEXT); };
      EXPECT_EQ(failing_pixels(OBJ_CUSTOM_DIALOG, cursor, erased_look), "") << cursor.y1;
   }
}

TEST(art_dialogs, labels_stand_left_of_the_fields_and_lines)
{
   // The label of each field or record line is ink on the panel, left of where the game prints.
   const std::vector<std::pair<int, rect_area>> labels = {
       {OBJ_CUSTOM_DIALOG, {2, 7, 57, 19}},       {OBJ_CUSTOM_DIALOG, {2, 27, 57, 38}},
       {OBJ_CUSTOM_DIALOG, {2, 45, 57, 56}},      {OBJ_BEST_TIMES_DIALOG, {2, 38, 100, 45}},
       {OBJ_BEST_TIMES_DIALOG, {2, 63, 100, 70}}, {OBJ_BEST_TIMES_DIALOG, {2, 86, 100, 93}},
   };
   for (const auto &label : labels) {
      int ink = 0;
      // Ink is whatever is darker than the dark edge, so the bevel of a field is not taken for a
      // label. The areas end at x 57 and x 100, before the printing starts at 60 and 110.
      for_each_pixel(label.first, label.second,
                     [&](int c, int, int) { ink += brightness(c) < brightness(COL_DARK_EDGE); });
      EXPECT_GT(ink, 10) << label.first << " at y " << label.second.y1;
   }
}

TEST(art_pictures, pictures_that_the_game_tells_apart_differ)
{
   // Pictures are compared within a family only, since those are the ones drawn in the same place
   // or role. Two families may share a look.
   const std::vector<std::vector<int>> families = {
       {OBJ_CELL_COVERED, OBJ_CELL_OPEN, OBJ_CELL_1, OBJ_CELL_2, OBJ_CELL_3, OBJ_CELL_4, OBJ_CELL_5,
        OBJ_CELL_6, OBJ_CELL_7, OBJ_CELL_8, OBJ_CELL_MINE, OBJ_CELL_FLAG, OBJ_CELL_QUESTION,
        OBJ_CELL_WRONG_FLAG, OBJ_CELL_EXPLODED},
       {OBJ_LED_0, OBJ_LED_1, OBJ_LED_2, OBJ_LED_3, OBJ_LED_4, OBJ_LED_5, OBJ_LED_6, OBJ_LED_7, OBJ_LED_8,
        OBJ_LED_9, OBJ_LED_BLANK},
       {OBJ_FACE_NORMAL, OBJ_FACE_CELL_PRESSED, OBJ_FACE_PRESSED, OBJ_FACE_LOST, OBJ_FACE_WON},
       {OBJ_OK_UP, OBJ_OK_DOWN, OBJ_CANCEL_UP, OBJ_CANCEL_DOWN},
       {OBJ_RESET_UP, OBJ_RESET_DOWN},
   };
   for (const auto &family : families) {
      for (size_t i = 0; i < family.size(); i++) {
         // Starting at i + 1 takes each pair once and never a picture with itself: the 15 cells
         // give 105 comparisons.
         for (size_t j = i + 1; j < family.size(); j++)
            EXPECT_FALSE(pixels_equal(picture(family[i]), picture(family[j])))
                << catalogue[family[i]].name << " " << catalogue[family[j]].name;
      }
   }
}

TEST(art_pictures, numbers_are_one_colour_each_on_the_opened_look)
{
   const int numbers[] = {OBJ_CELL_1, OBJ_CELL_2, OBJ_CELL_3, OBJ_CELL_4,
                          OBJ_CELL_5, OBJ_CELL_6, OBJ_CELL_7, OBJ_CELL_8};
   BITMAP *open = picture(OBJ_CELL_OPEN);
   std::vector<int> colours;
   for (int number : numbers) {
      std::set<int> ink;
      for_each_pixel(number, {1, 1, 19, 19}, [&](int c, int x, int y) {
         if (c != getpixel(open, x, y))
            ink.insert(c);
      });
      // The grid line of the opened look stays whole.
      auto grid = [&](int c, int x, int y) { return (x > 0 && y > 0) || c == getpixel(open, x, y); };
      EXPECT_EQ(failing_pixels(number, {0, 0, 19, 19}, grid), "") << number;
      // One colour exactly: none means a number that looks like an open cell, and two would make
      // the first entry taken below arbitrary. As a failure ends the test, colours[i] stays the
      // colour of number i + 1.
      ASSERT_EQ(ink.size(), 1u) << number;
      colours.push_back(*ink.begin());
      // The distance may go either way, so a number can be darker or lighter than the panel.
      EXPECT_GT(abs(brightness(*ink.begin()) - brightness(COL_PANEL)), 800) << number;
   }
   for (size_t i = 0; i < colours.size(); i++) {
      for (size_t j = i + 1; j < colours.size(); j++)
         EXPECT_FALSE(same_rgb(colours[i], colours[j])) << i + 1 << " and " << j + 1;
   }
   // 1 blue, 2 green, 3 red: the hue a player knows them by.
   const RGB *pal = palette();
   // The leading component must beat the other two together, so a pale or mixed tone does not
   // pass.
   EXPECT_GT(pal[colours[0]].b, pal[colours[0]].r + pal[colours[0]].g);
   EXPECT_GT(pal[colours[1]].g, pal[colours[1]].r + pal[colours[1]].b);
   EXPECT_GT(pal[colours[2]].r, pal[colours[2]].g + pal[colours[2]].b);
}

TEST(art_pictures, led_digits_share_one_segment_layout)
{
   BITMAP *blank = picture(OBJ_LED_BLANK);
   // The corner pixel stands for the background, so no segment may reach (0, 0).
   int back = getpixel(blank, 0, 0);
   std::set<int> blank_colours, eight_colours;
   for_each_pixel(OBJ_LED_BLANK, {0, 0, 14, 19}, [&](int c, int, int) { blank_colours.insert(c); });
   for_each_pixel(OBJ_LED_8, {0, 0, 14, 19}, [&](int c, int, int) { eight_colours.insert(c); });
   ASSERT_EQ(blank_colours.size(), 2u) << "the blank digit shows every segment unlit";
   ASSERT_EQ(eight_colours.size(), 2u) << "an 8 lights every segment";
   // Both sets hold exactly two colours by now, so the one that is not the background is the
   // segment colour. It may sort before or after the background, hence the choice between first
   // and last.
   int unlit = *blank_colours.begin() == back ? *blank_colours.rbegin() : *blank_colours.begin();
   int lit = *eight_colours.begin() == back ? *eight_colours.rbegin() : *eight_colours.begin();
   EXPECT_GT(palette()[lit].r, palette()[unlit].r * 2);
   EXPECT_GT(palette()[unlit].r, palette()[back].r);

   for (int digit = 0; digit <= 9; digit++) {
      auto layout = [&](int c, int x, int y) {
         // The blank digit serves as the map of segments. In a segment a digit may be lit or
         // unlit, and elsewhere it must show the background, so digits drawn over one another keep
         // their shape.
         int segment = getpixel(blank, x, y) == unlit;
         return segment ? (c == lit || c == unlit) : c == back;
      };
      // Adding the digit needs the ten LED objects to have consecutive numbers.
      EXPECT_EQ(failing_pixels(OBJ_LED_0 + digit, {0, 0, 14, 19}, layout), "") << digit;
   }
}

TEST(art_pictures, pressed_pictures_shift_their_content_by_a_pixel)
{
   // The pressed face button is the normal face, one pixel further right and down.
   BITMAP *normal = picture(OBJ_FACE_NORMAL);
   // A move right and down means that pressed pixel (5, 5) must equal normal pixel (4, 4).
   auto shifted_face = [&](int c, int x, int y) { return c == getpixel(normal, x - 1, y - 1); };
   EXPECT_EQ(failing_pixels(OBJ_FACE_PRESSED, {5, 5, 26, 26}, shifted_face), "");
   EXPECT_NE(getpixel(picture(OBJ_FACE_PRESSED), 1, 1), getpixel(normal, 1, 1)) << "the bevel is inverted";

   // Buttons keep their label, moved the same way.
   for (auto pair : {std::pair<int, int>{OBJ_OK_UP, OBJ_OK_DOWN},
                     {OBJ_CANCEL_UP, OBJ_CANCEL_DOWN},
                     {OBJ_RESET_UP, OBJ_RESET_DOWN}}) {
      BITMAP *up = picture(pair.first);
      // Leaves out three pixels on each side for the bevel, which does not move with the label. A
      // button 46 wide is tested from x 3 to 42.
      rect_area inside = {3, 3, up->w - 4, up->h - 4};
      int label = 0;
      auto same_label = [&](int c, int x, int y) {
         int raised = getpixel(up, x - 1, y - 1);
         // Counted from inside the pixel test, so label is only complete after failing_pixels has
         // run. The count keeps a blank button from passing as a match.
         label += raised != COL_PANEL;
         // Asks only whether both pixels are panel or both are not, so the label may change colour
         // when pressed but not shape.
         return (raised == COL_PANEL) == (c == COL_PANEL);
      };
      EXPECT_EQ(failing_pixels(pair.second, inside, same_label), "") << pair.first;
      EXPECT_GT(label, 10) << pair.first;
   }
}

}   // namespace
