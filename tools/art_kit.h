// Drawing pieces shared by the pictures: bevels, frames, title bars, round shapes and patterns.
#pragma once

#include <allegro.h>

// `width` rings of `light` on the top and left and `dark` on the bottom and right; the
// top-right and bottom-left corners split on the diagonal.
void bevel(BITMAP *bmp, int x1, int y1, int x2, int y2, int light, int dark, int width);

// Two-ring frames of a raised surface (window, button) and of a sunken one (text box).
void raised_frame(BITMAP *bmp, int x1, int y1, int x2, int y2);
void pressed_frame(BITMAP *bmp, int x1, int y1, int x2, int y2);
void sunken_frame(BITMAP *bmp, int x1, int y1, int x2, int y2);

// A box whose inside is `fill`, sunk into the panel by a frame drawn around it.
void sunken_box(BITMAP *bmp, int x1, int y1, int x2, int y2, int fill);

// An engraved horizontal line: dark at y, light at y + 1.
void groove(BITMAP *bmp, int x1, int x2, int y);

// The whole picture as a window: panel fill, raised frame and, given a caption, a title bar.
void window_picture(BITMAP *bmp, const char *caption);
constexpr int TITLE_TOP = 3;
constexpr int TITLE_BOTTOM = 15;

// A push button filling the whole picture.
void button_picture(BITMAP *bmp, const char *label, int pressed);

// Every pixel whose centre lies within `r` of (cx, cy); centres may fall between pixels.
void fill_disc(BITMAP *bmp, double cx, double cy, double r, int colour);
void fill_ellipse(BITMAP *bmp, double cx, double cy, double rx, double ry, int colour);

// A pattern of '#' rows painted in one colour with its top-left corner at (x, y).
// draw_pattern_in paints each key of `legend` in its colour and leaves every other character.
template <size_t N> void draw_pattern(BITMAP *bmp, int x, int y, int colour, const char *const (&rows)[N])
{
   for (size_t row = 0; row < N; row++) {
      for (int col = 0; rows[row][col]; col++) {
         if (rows[row][col] == '#')
            putpixel(bmp, x + col, y + static_cast<int>(row), colour);
      }
   }
}

struct pattern_colour {
   char key;
   int colour;
};

template <size_t N, size_t K>
void draw_pattern_in(BITMAP *bmp, int x, int y, const char *const (&rows)[N],
                     const pattern_colour (&legend)[K])
{
   for (size_t row = 0; row < N; row++) {
      for (int col = 0; rows[row][col]; col++) {
         for (const pattern_colour &key : legend) {
            if (rows[row][col] == key.key)
               putpixel(bmp, x + col, y + static_cast<int>(row), key.colour);
         }
      }
   }
}
