/*
 * Fills an Allegro palette for the pictures and converts its channel levels to eight bits.
 * make_palette blackens the whole table first, then overwrites the named entries and finally the
 * run of title shades, so an index that is not set stays black.
 */
#include "art_palette.h"

static void set(PALETTE pal, int index, int r, int g, int b)
{
   pal[index].r = static_cast<unsigned char>(r);
   pal[index].g = static_cast<unsigned char>(g);
   pal[index].b = static_cast<unsigned char>(b);
   pal[index].filler = 0;
}

// Allegro palettes run from 0 to 63 per channel.
void make_palette(PALETTE pal)
{
   for (int i = 0; i < PAL_SIZE; i++)
      set(pal, i, 0, 0, 0);

   set(pal, COL_TYPED_NAME, 63, 58, 20);
   set(pal, COL_DIALOG_TEXT, 58, 61, 63);
   set(pal, COL_MENU_TEXT, 0, 0, 0);   // the same black as 0, so an erased cursor leaves no trace
   set(pal, COL_MENU_LIT_BACK, 0, 0, 32);
   set(pal, COL_DARK_EDGE, 32, 32, 32);
   set(pal, COL_LIGHT_EDGE, 63, 63, 63);
   set(pal, COL_CURSOR, 63, 50, 0);
   set(pal, COL_PANEL, 48, 48, 48);

   set(pal, ART_NUMBER_1, 0, 0, 63);
   set(pal, ART_NUMBER_2, 0, 32, 0);
   set(pal, ART_NUMBER_3, 63, 0, 0);
   set(pal, ART_NUMBER_4, 0, 0, 32);
   set(pal, ART_NUMBER_5, 32, 0, 0);
   set(pal, ART_NUMBER_6, 0, 32, 32);
   set(pal, ART_NUMBER_7, 0, 0, 0);
   set(pal, ART_NUMBER_8, 28, 28, 28);
   set(pal, ART_INK, 0, 0, 0);
   set(pal, ART_FRAME_GREY, 48, 48, 48);
   set(pal, ART_POINTER_FILL, 63, 63, 63);
   set(pal, ART_LED_ON, 63, 4, 0);
   set(pal, ART_LED_OFF, 18, 2, 0);
   set(pal, ART_FACE, 63, 60, 0);
   set(pal, ART_FACE_SHADE, 50, 42, 0);
   set(pal, ART_FACE_LIGHT, 63, 63, 42);
   set(pal, ART_RED, 63, 0, 0);
   set(pal, ART_MINE_GLINT, 63, 63, 63);
   set(pal, ART_GOLD, 60, 46, 8);
   set(pal, ART_GOLD_SHADE, 44, 30, 4);
   set(pal, ART_GOLD_LIGHT, 63, 60, 36);
   set(pal, ART_LENS_GLINT, 40, 44, 52);
   set(pal, ART_SHEET_BACK, 20, 24, 28);
   set(pal, ART_SHEET_CHECK, 28, 32, 36);

   for (int step = 0; step < ART_TITLE_STEPS; step++) {
      // Scales step to 0..63, so the ramp runs from (0, 0, 32) at the first step to (4, 30, 54) at
      // the last.
      int shade = step * 63 / (ART_TITLE_STEPS - 1);
      set(pal, ART_TITLE_FIRST + step, shade * 4 / 63, shade * 30 / 63, 32 + shade * 22 / 63);
   }
}

// Maps 0 to 0 and 63 to 255, rounding down between: 32 gives 129. The product is computed as int,
// so it does not wrap, but an input above 63 would not fit the result.
unsigned char eight_bit_level(unsigned char six_bit)
{
   return static_cast<unsigned char>(six_bit * 255 / 63);
}
