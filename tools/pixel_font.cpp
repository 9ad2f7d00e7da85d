/*
 * Measures and draws label text with the glyph patterns of font_glyphs. Drawing moves on by the
 * same advance that label_width adds up, so measured and drawn widths agree. A character without a
 * glyph ends the program, even when the text is only being measured.
 */
#include "pixel_font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static const glyph &find_glyph(char code)
{
   for (const glyph &g : font_glyphs) {
      if (g.code == code)
         return g;
   }
   // A label the font cannot draw would be cut short silently in the art, so the build stops.
   fprintf(stderr, "the label font has no glyph for '%c'\n", code);
   exit(1);
}

// The longest row counts; rows may be null or differ in length.
static int glyph_width(const glyph &g)
{
   int width = 0;
   for (const char *row : g.rows) {
      if (row && static_cast<int>(strlen(row)) > width)
         width = static_cast<int>(strlen(row));
   }
   return width;
}

static int advance(char code)
{
   if (code == ' ')
      return FONT_SPACE_W + FONT_GAP;
   return glyph_width(find_glyph(code)) + FONT_GAP;
}

int label_width(const char *text)
{
   int width = 0;
   for (const char *c = text; *c; c++)
      width += advance(*c);
   // The gap after the last character is not part of the width.
   return width > 0 ? width - FONT_GAP : 0;
}

// Returns the x where further text would continue, gap included.
int draw_label(BITMAP *bmp, int x, int y, int colour, const char *text)
{
   for (const char *c = text; *c; c++) {
      if (*c != ' ') {
         const glyph &g = find_glyph(*c);
         for (int row = 0; row < FONT_ROWS; row++) {
            for (int col = 0; g.rows[row] && g.rows[row][col]; col++) {
               if (g.rows[row][col] == '#')
                  putpixel(bmp, x + col, y + row, colour);
            }
         }
      }
      x += advance(*c);
   }
   return x;
}

void draw_label_centred(BITMAP *bmp, int x1, int x2, int y, int colour, const char *text)
{
   int span = x2 - x1 + 1;
   // An odd spare pixel goes to the right.
   draw_label(bmp, x1 + (span - label_width(text)) / 2, y, colour, text);
}
