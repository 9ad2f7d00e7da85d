/*
 * Paints the covered and opened cells, the LED digits and the face button into bitmaps the caller
 * supplies, using fixed pixel coordinates and palette indices. Each public function starts by
 * filling the bitmap, directly or through a simpler picture, so earlier contents don't matter and
 * the pictures can be drawn in whatever order. Cells build on one another: flag and question start
 * from the covered cell, number, mine and exploded from the opened one, and the wrong flag from
 * the mine. Within one picture the order does matter, because later shapes paint over earlier
 * ones. The only shared state is constant tables of patterns, colours and segments.
 */
#include "art_play.h"

#include "art_kit.h"
#include "art_palette.h"

static constexpr int CELL_LAST = 19;   // last pixel row and column of a cell
static constexpr int CELL_BEVEL = 2;

// Neighbour counts, bold, 9 x 12, placed in the middle of the opened cell.
static constexpr int NUMBER_X = 6;
// A glyph covers columns 6 to 14 and rows 4 to 15. The opened area runs from 1 to 19, which leaves
// five free columns on either side, three rows above and four below.
static constexpr int NUMBER_Y = 4;
// clang-format off
static const char *const number_glyphs[8][12] = {
   {
      "...####..",
      "..#####..",
      ".######..",
      "....###..",
      "....###..",
      "....###..",
      "....###..",
      "....###..",
      "....###..",
      "....###..",
      ".########",
      ".########",
   },
   {
      ".#######.",
      "#########",
      "###...###",
      "......###",
      ".....####",
      "...#####.",
      ".#####...",
      "####.....",
      "###......",
      "###......",
      "#########",
      "#########",
   },
   {
      ".#######.",
      "#########",
      "###...###",
      "......###",
      "......###",
      "...#####.",
      "...#####.",
      "......###",
      "......###",
      "###...###",
      "#########",
      ".#######.",
   },
   {
      "###...###",
      "###...###",
      "###...###",
      "###...###",
      "###...###",
      "#########",
      "#########",
      "......###",
      "......###",
      "......###",
      "......###",
      "......###",
   },
   {
      "#########",
      "#########",
      "###......",
      "###......",
      "########.",
      "#########",
      "......###",
      "......###",
      "......###",
      "###...###",
      "#########",
      ".#######.",
   },
   {
      ".#######.",
      "#########",
      "###...###",
      "###......",
      "########.",
      "#########",
      "###...###",
      "###...###",
      "###...###",
      "###...###",
      "#########",
      ".#######.",
   },
   {
      "#########",
      "#########",
      "......###",
      "......###",
      ".....###.",
      "....###..",
      "...###...",
      "...###...",
      "..###....",
      "..###....",
      "..###....",
      "..###....",
   },
   {
      ".#######.",
      "#########",
      "###...###",
      "###...###",
      "###...###",
      ".#######.",
      "#########",
      "###...###",
      "###...###",
      "###...###",
      "#########",
      ".#######.",
   },
};
// clang-format on
static constexpr int number_colours[8] = {
    ART_NUMBER_1, ART_NUMBER_2, ART_NUMBER_3, ART_NUMBER_4,
    ART_NUMBER_5, ART_NUMBER_6, ART_NUMBER_7, ART_NUMBER_8,
};

// clang-format off
static const char *const question_glyph[12] = {
   "..#####..",
   ".#######.",
   "###...###",
   "###...###",
   "......###",
   ".....###.",
   "....###..",
   "....###..",
   ".........",
   "....###..",
   "....###..",
   "....###..",
};
// clang-format on

void draw_cell_covered(BITMAP *bmp)
{
   clear_to_color(bmp, COL_PANEL);
   bevel(bmp, 0, 0, CELL_LAST, CELL_LAST, COL_LIGHT_EDGE, COL_DARK_EDGE, CELL_BEVEL);
}

// Opened cells show only the grid line on their top and left; the neighbours close the square.
void draw_cell_open(BITMAP *bmp)
{
   clear_to_color(bmp, COL_PANEL);
   hline(bmp, 0, 0, CELL_LAST, COL_DARK_EDGE);
   vline(bmp, 0, 0, CELL_LAST, COL_DARK_EDGE);
}

// The count must be 1 to 8, as both tables are indexed with count - 1: a count of 3 takes entry 2.
// There is no picture for 0 here; a cell without neighbours is plain draw_cell_open.
void draw_cell_number(BITMAP *bmp, int count)
{
   draw_cell_open(bmp);
   draw_pattern(bmp, NUMBER_X, NUMBER_Y, number_colours[count - 1], number_glyphs[count - 1]);
}

void draw_cell_flag(BITMAP *bmp)
{
   // clang-format off
   static const char *const cloth[] = {
      ".....##",
      "...####",
      ".######",
      "#######",
      ".######",
      "...####",
      ".....##",
   };
   static const char *const foot[] = {
      "...#####...",
      "###########",
      "###########",
   };
   // clang-format on
   draw_cell_covered(bmp);
   // Cloth, pole and foot are placed to touch: the cloth fills columns 3 to 9, the pole stands in
   // column 10 and runs down to row 12, the first row of the foot. The foot spans columns 5 to 15,
   // so the pole meets its middle; moving one part means moving the others.
   draw_pattern(bmp, 3, 3, ART_RED, cloth);
   vline(bmp, 10, 3, 12, ART_INK);
   draw_pattern(bmp, 5, 12, ART_INK, foot);
}

void draw_cell_question(BITMAP *bmp)
{
   draw_cell_covered(bmp);
   // One column further left than the numbers, because a covered cell has no grid line to allow
   // for: columns 5 to 13 lie in the middle of 0 to 19 as nearly as nine pixels can.
   draw_pattern(bmp, 5, 4, ART_INK, question_glyph);
}

// The mine sits in the middle of the opened area, which runs from 1 to 19.
static void draw_mine(BITMAP *bmp)
{
   // clang-format off
   static const char *const spikes[] = {
      ".........#.........",
      ".........#.........",
      "...#.....#.....#...",
      "....#...###...#....",
      ".....#########.....",
      "....###########....",
      "....###########....",
      "...#############...",
      "...#############...",
      "###################",
      "...#############...",
      "...#############...",
      "....###########....",
      "....###########....",
      ".....#########.....",
      "....#...###...#....",
      "...#.....#.....#...",
      ".........#.........",
      ".........#.........",
   };
   // clang-format on
   draw_pattern(bmp, 1, 1, ART_INK, spikes);
   // Drawn after the body, since these four pixels lie inside the black disc and would otherwise
   // be covered by it.
   rectfill(bmp, 7, 7, 8, 8, ART_MINE_GLINT);
}

void draw_cell_mine(BITMAP *bmp)
{
   draw_cell_open(bmp);
   draw_mine(bmp);
}

void draw_cell_exploded(BITMAP *bmp)
{
   draw_cell_open(bmp);
   // Starting at 1 keeps the grid line in row 0 and column 0. The red has to go down before the
   // mine, which it would hide.
   rectfill(bmp, 1, 1, CELL_LAST, CELL_LAST, ART_RED);
   draw_mine(bmp);
}

// The mine crossed out in red, two pixels thick, from corner to corner of the opened area.
static constexpr int CROSS_FIRST = 3, CROSS_LAST = 16;

void draw_cell_wrong_flag(BITMAP *bmp)
{
   draw_cell_mine(bmp);
   // Each step stamps a 2 x 2 block on both diagonals. At i = 3 the blocks start at columns 3 and
   // 16, at i = 16 at columns 16 and 3. With the extra pixel of the block the cross covers 3 to 17
   // both ways, centred on 10 like the mine.
   for (int i = CROSS_FIRST; i <= CROSS_LAST; i++) {
      int mirrored = CELL_LAST - i;
      rectfill(bmp, i, i, i + 1, i + 1, ART_RED);
      rectfill(bmp, mirrored, i, mirrored + 1, i + 1, ART_RED);
   }
}

// Seven segments a (top), b, c (right, top to bottom), d (bottom), e, f (left, bottom to top), g.
enum { SEG_A = 1, SEG_B = 2, SEG_C = 4, SEG_D = 8, SEG_E = 16, SEG_F = 32, SEG_G = 64 };
// Indexed by the digit itself, so the order of the rows is fixed. LED_BLANK is 10, one past the
// end, and must be sorted out before the table is read.
static constexpr int digit_segments[10] = {
    SEG_A | SEG_B | SEG_C | SEG_D | SEG_E | SEG_F,
    SEG_B | SEG_C,
    SEG_A | SEG_B | SEG_G | SEG_E | SEG_D,
    SEG_A | SEG_B | SEG_G | SEG_C | SEG_D,
    SEG_F | SEG_G | SEG_B | SEG_C,
    SEG_A | SEG_F | SEG_G | SEG_C | SEG_D,
    SEG_A | SEG_F | SEG_G | SEG_E | SEG_C | SEG_D,
    SEG_A | SEG_B | SEG_C,
    SEG_A | SEG_B | SEG_C | SEG_D | SEG_E | SEG_F | SEG_G,
    SEG_A | SEG_B | SEG_C | SEG_D | SEG_F | SEG_G,
};

// Centre lines of the segments: columns left and right, rows top, middle and bottom.
static constexpr int LED_LEFT = 3, LED_RIGHT = 11;
// The vertical segments start one row below and stop one row above these lines: rows 3 to 8 for
// the upper pair, 10 to 16 for the lower. Together with the pointed ends this keeps segments from
// sharing pixels, so an unlit one drawn later can't eat into a lit neighbour.
static constexpr int LED_TOP = 2, LED_MIDDLE = 9, LED_BOTTOM = 17;

// A segment three pixels thick with pointed ends.
static void horizontal_segment(BITMAP *bmp, int y, int colour)
{
   hline(bmp, LED_LEFT + 2, y - 1, LED_RIGHT - 2, colour);
   hline(bmp, LED_LEFT + 1, y, LED_RIGHT - 1, colour);
   hline(bmp, LED_LEFT + 2, y + 1, LED_RIGHT - 2, colour);
}

// The middle column runs the full length from y1 to y2 and the outer two are a pixel shorter at
// both ends, which makes the points.
static void vertical_segment(BITMAP *bmp, int x, int y1, int y2, int colour)
{
   vline(bmp, x - 1, y1 + 1, y2 - 1, colour);
   vline(bmp, x, y1, y2, colour);
   vline(bmp, x + 1, y1 + 1, y2 - 1, colour);
}

// Takes 0 to 9 or LED_BLANK. All seven segments are painted every time, the unlit ones in their
// own dim colour: a 1 lights b and c and leaves the other five visible as ART_LED_OFF, and a blank
// digit has nothing lit.
void draw_led_digit(BITMAP *bmp, int digit)
{
   int lit = digit == LED_BLANK ? 0 : digit_segments[digit];
   auto colour = [lit](int segment) { return (lit & segment) ? ART_LED_ON : ART_LED_OFF; };
   clear_to_color(bmp, ART_INK);
   horizontal_segment(bmp, LED_TOP, colour(SEG_A));
   horizontal_segment(bmp, LED_MIDDLE, colour(SEG_G));
   horizontal_segment(bmp, LED_BOTTOM, colour(SEG_D));
   vertical_segment(bmp, LED_LEFT, LED_TOP + 1, LED_MIDDLE - 1, colour(SEG_F));
   vertical_segment(bmp, LED_RIGHT, LED_TOP + 1, LED_MIDDLE - 1, colour(SEG_B));
   vertical_segment(bmp, LED_LEFT, LED_MIDDLE + 1, LED_BOTTOM - 1, colour(SEG_E));
   vertical_segment(bmp, LED_RIGHT, LED_MIDDLE + 1, LED_BOTTOM - 1, colour(SEG_C));
}

// The face button: a square with a dark rim, raised or sunk, and a round face on it.
static constexpr int FACE_LAST = 29;
// The middle of pixels 0 to 29. Features that straddle it are mirrored around 14.5 too, such as
// the eyes at columns 11 to 12 and 17 to 18.
static constexpr double FACE_CENTRE = 14.5;
static constexpr double FACE_RADIUS = 10.0;

// Paints from the outside in. The shade disc is one pixel smaller than the black one, which leaves
// the outline. The face colour is smaller again and moved 0.7 up and left, so a crescent of shade
// about 1.6 pixels wide stays at the bottom right, and the highlight goes on top.
static void draw_face_disc(BITMAP *bmp, int shift)
{
   double c = FACE_CENTRE + shift;
   fill_disc(bmp, c, c, FACE_RADIUS, ART_INK);
   fill_disc(bmp, c, c, FACE_RADIUS - 1, ART_FACE_SHADE);
   fill_disc(bmp, c - 0.7, c - 0.7, FACE_RADIUS - 1.6, ART_FACE);
   fill_ellipse(bmp, c - 4.0, c - 7.0, 2.5, 1.2, ART_FACE_LIGHT);
}

static void draw_smile(BITMAP *bmp, int shift)
{
   // clang-format off
   static const char *const smile[] = {
      "#..........#",
      ".#........#.",
      "..##....##..",
      "....####....",
   };
   // clang-format on
   draw_pattern(bmp, 9 + shift, 17 + shift, ART_INK, smile);
}

static void draw_eyes(BITMAP *bmp, int shift)
{
   rectfill(bmp, 11 + shift, 10 + shift, 12 + shift, 12 + shift, ART_INK);
   rectfill(bmp, 17 + shift, 10 + shift, 18 + shift, 12 + shift, ART_INK);
}

// Fills the panel, draws the rim and the raised or sunk edge, then the disc, and last the features
// that the look calls for.
void draw_face(BITMAP *bmp, int look)
{
   clear_to_color(bmp, COL_PANEL);
   rect(bmp, 0, 0, FACE_LAST, FACE_LAST, COL_DARK_EDGE);
   int shift = 0;
   if (look == FACE_SMILE_PRESSED) {
      // A pressed button moves its face one pixel right and down, and a second dark line at the
      // top and left replaces the raised bevel. The other looks keep shift at 0, which is why
      // their features use fixed positions below.
      shift = 1;
      hline(bmp, 1, 1, FACE_LAST - 1, COL_DARK_EDGE);
      vline(bmp, 1, 1, FACE_LAST - 1, COL_DARK_EDGE);
   }
   else {
      bevel(bmp, 1, 1, FACE_LAST - 1, FACE_LAST - 1, COL_LIGHT_EDGE, COL_DARK_EDGE, 2);
   }
   draw_face_disc(bmp, shift);

   switch (look) {
   case FACE_OH: {
      // clang-format off
      static const char *const mouth[] = {
         ".##.",
         "####",
         "####",
         "####",
         ".##.",
      };
      // clang-format on
      draw_eyes(bmp, 0);
      draw_pattern(bmp, 13, 16, ART_INK, mouth);
      break;
   }
   case FACE_LOST: {
      // clang-format off
      static const char *const crossed[] = {
         "##..##",
         ".####.",
         "..##..",
         ".####.",
         "##..##",
      };
      static const char *const frown[] = {
         "....####....",
         "..##....##..",
         ".#........#.",
         "#..........#",
      };
      // clang-format on
      draw_pattern(bmp, 8, 9, ART_INK, crossed);
      // The same cross serves both eyes: columns 8 to 13 and 16 to 21 lie evenly around the
      // centre.
      draw_pattern(bmp, 16, 9, ART_INK, crossed);
      draw_pattern(bmp, 9, 17, ART_INK, frown);
      break;
   }
   case FACE_WON: {
      // clang-format off
      static const char *const glasses[] = {
         "####################",
         ".########..########.",
         "..#######..#######..",
         "...#####....#####...",
      };
      // clang-format on
      draw_pattern(bmp, 5, 10, ART_INK, glasses);
      // The glints replace black pixels of the lenses, so they must follow the glasses.
      putpixel(bmp, 9, 11, ART_LENS_GLINT);
      putpixel(bmp, 18, 11, ART_LENS_GLINT);
      draw_smile(bmp, 0);
      break;
   }
   // Serves the plain and the pressed smile, and would also draw a smile for an unknown look. Eyes
   // and mouth take the same shift as the disc to stay in place on it.
   default:
      draw_eyes(bmp, shift);
      draw_smile(bmp, shift);
      break;
   }
}
