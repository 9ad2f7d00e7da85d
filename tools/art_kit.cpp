/*
 * Draws frames, windows, buttons and ellipses straight into an Allegro bitmap, with palette
 * indexes as colours. Each frame is a pair of nested one-pixel bevels, and windows and buttons
 * clear the bitmap before frame and text go on top. Nothing is kept between calls, so later
 * drawing covers earlier.
 */
#include "art_kit.h"

#include "art_palette.h"
#include "pixel_font.h"

void bevel(BITMAP *bmp, int x1, int y1, int x2, int y2, int light, int dark, int width)
{
   for (int i = 0; i < width; i++) {
      // The light lines stop one pixel short, leaving both shared corners dark: (x2, y1) and (x1,
      // y2) in ring 0.
      hline(bmp, x1 + i, y1 + i, x2 - i - 1, light);
      vline(bmp, x1 + i, y1 + i, y2 - i - 1, light);
      hline(bmp, x1 + i, y2 - i, x2 - i, dark);
      vline(bmp, x2 - i, y1 + i, y2 - i, dark);
   }
}

void raised_frame(BITMAP *bmp, int x1, int y1, int x2, int y2)
{
   bevel(bmp, x1, y1, x2, y2, COL_LIGHT_EDGE, ART_INK, 1);
   bevel(bmp, x1 + 1, y1 + 1, x2 - 1, y2 - 1, COL_PANEL, COL_DARK_EDGE, 1);
}

void pressed_frame(BITMAP *bmp, int x1, int y1, int x2, int y2)
{
   bevel(bmp, x1, y1, x2, y2, ART_INK, COL_LIGHT_EDGE, 1);
   bevel(bmp, x1 + 1, y1 + 1, x2 - 1, y2 - 1, COL_DARK_EDGE, COL_PANEL, 1);
}

void sunken_frame(BITMAP *bmp, int x1, int y1, int x2, int y2)
{
   bevel(bmp, x1, y1, x2, y2, COL_DARK_EDGE, COL_LIGHT_EDGE, 1);
   bevel(bmp, x1 + 1, y1 + 1, x2 - 1, y2 - 1, ART_INK, COL_PANEL, 1);
}

void sunken_box(BITMAP *bmp, int x1, int y1, int x2, int y2, int fill)
{
   // The frame lies two pixels outside the given rectangle, so the fill keeps its full size and
   // callers must leave that room around it.
   sunken_frame(bmp, x1 - 2, y1 - 2, x2 + 2, y2 + 2);
   rectfill(bmp, x1, y1, x2, y2, fill);
}

void groove(BITMAP *bmp, int x1, int x2, int y)
{
   hline(bmp, x1, y, x2, COL_DARK_EDGE);
   hline(bmp, x1, y + 1, x2, COL_LIGHT_EDGE);
}

void window_picture(BITMAP *bmp, const char *caption)
{
   int right = bmp->w - 1;
   clear_to_color(bmp, COL_PANEL);
   bevel(bmp, 0, 0, right, bmp->h - 1, COL_PANEL, ART_INK, 1);
   bevel(bmp, 1, 1, right - 1, bmp->h - 2, COL_LIGHT_EDGE, COL_DARK_EDGE, 1);

   if (!caption)
      return;

   // The caption bar shades from dark blue at the left to light blue at the right.
   int left = TITLE_TOP;
   int span = right - TITLE_TOP - left;
   for (int x = left; x <= right - TITLE_TOP; x++) {
      // The first column gets step 0 and the last ART_TITLE_STEPS - 1. A bar one column wide has
      // span 0, hence the divisor of 1.
      int step = (x - left) * (ART_TITLE_STEPS - 1) / (span > 0 ? span : 1);
      vline(bmp, x, TITLE_TOP, TITLE_BOTTOM, ART_TITLE_FIRST + step);
   }
   int caption_y = TITLE_TOP + (TITLE_BOTTOM - TITLE_TOP + 1 - FONT_CAP_HEIGHT) / 2;
   draw_label(bmp, left + 4, caption_y, COL_LIGHT_EDGE, caption);
}

void button_picture(BITMAP *bmp, const char *label, int pressed)
{
   int right = bmp->w - 1;
   int bottom = bmp->h - 1;
   clear_to_color(bmp, COL_PANEL);
   if (pressed)
      pressed_frame(bmp, 0, 0, right, bottom);
   else
      raised_frame(bmp, 0, 0, right, bottom);
   // Both bounds and y move by one, so a pressed label shifts one pixel right and down.
   int shift = pressed ? 1 : 0;
   int y = (bmp->h - FONT_CAP_HEIGHT) / 2 + shift;
   draw_label_centred(bmp, shift, right + shift, y, ART_INK, label);
}

void fill_ellipse(BITMAP *bmp, double cx, double cy, double rx, double ry, int colour)
{
   // Visiting only the bitmap's own pixels clips the shape. The radii must not be zero, as they
   // divide.
   for (int y = 0; y < bmp->h; y++) {
      for (int x = 0; x < bmp->w; x++) {
         double dx = (x - cx) / rx;
         double dy = (y - cy) / ry;
         if (dx * dx + dy * dy <= 1.0)
            putpixel(bmp, x, y, colour);
      }
   }
}

void fill_disc(BITMAP *bmp, double cx, double cy, double r, int colour)
{
   fill_ellipse(bmp, cx, cy, r, r, colour);
}
