/*
 * Lays out the pictures as enlarged, labelled tiles on one sheet and writes it as a PNG. Every
 * picture is first copied into a tile of its own, with the palette drawn as swatches instead. The
 * tiles are then placed in rows from left to right, and the finished 8-bit sheet is turned into
 * RGBA through the palette for write_png.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "art_palette.h"
#include "pixel_font.h"
#include "png_file.h"

static constexpr int SHEET_SCALE = 3;
static constexpr int LABEL_SCALE = 2;
static constexpr int SHEET_W = 1000;
static constexpr int SHEET_PAD = 16;
// The two extra font rows become a gap of four pixels between the label and its tile.
static constexpr int LABEL_H = (FONT_ROWS + 2) * LABEL_SCALE;
static constexpr int SWATCH = 4;    // side of one colour of the palette on the sheet
static constexpr int CHECKER = 4;   // see-through pixels of the drop-downs show as a checkerboard

// Sixteen colours to a row: colour 35 lands in column 3 of row 2, at x = 12, y = 8. The caller
// destroys the bitmap.
static BITMAP *palette_swatches()
{
   BITMAP *bmp = create_bitmap_ex(8, PAL_SIZE / 16 * SWATCH, PAL_SIZE / 16 * SWATCH);
   for (int i = 0; i < PAL_SIZE; i++) {
      int x = i % 16 * SWATCH, y = i / 16 * SWATCH;
      rectfill(bmp, x, y, x + SWATCH - 1, y + SWATCH - 1, i);
   }
   return bmp;
}

// The tile of one object as shown on the sheet, before enlarging.
static BITMAP *sheet_tile(int index, BITMAP *picture)
{
   if (index == OBJ_PALETTE)
      return palette_swatches();
   // A copy, because the checkerboard is written into the tile and the caller's picture must stay
   // as it was.
   BITMAP *tile = create_bitmap_ex(8, picture->w, picture->h);
   blit(picture, tile, 0, 0, 0, 0, picture->w, picture->h);
   if (index == OBJ_GAME_MENU || index == OBJ_SECOND_MENU) {
      for (int y = 0; y < tile->h; y++) {
         for (int x = 0; x < tile->w; x++) {
            if (getpixel(tile, x, y) == COL_BLACK)
               putpixel(tile, x, y, ((x / CHECKER + y / CHECKER) & 1) ? ART_SHEET_CHECK : ART_SHEET_BACK);
         }
      }
   }
   return tile;
}

static void draw_sheet_label(BITMAP *sheet, int x, int y, const std::string &text)
{
   // The extra column keeps the bitmap at least one pixel wide even for an empty text.
   BITMAP *label = create_bitmap_ex(8, label_width(text.c_str()) + 1, FONT_ROWS);
   clear_to_color(label, ART_SHEET_BACK);
   draw_label(label, 0, 0, COL_LIGHT_EDGE, text.c_str());
   stretch_blit(label, sheet, 0, 0, label->w, label->h, x, y, label->w * LABEL_SCALE, label->h * LABEL_SCALE);
   destroy_bitmap(label);
}

// Spaces are skipped when a label is drawn, whereas an underscore would need a glyph in the font.
static std::string label_text(const char *name)
{
   std::string text = name;
   for (char &c : text) {
      if (c == '_')
         c = ' ';
   }
   return text;
}

int write_contact_sheet(const char *path, const std::array<BITMAP *, OBJ_COUNT> &pictures,
                        const std::array<const char *, OBJ_COUNT> &names, const RGB *pal)
{
   // Two passes over a shelf layout: the first measures the height, the second draws.
   std::array<BITMAP *, OBJ_COUNT> tiles;
   for (int i = 0; i < OBJ_COUNT; i++)
      tiles[i] = sheet_tile(i, pictures[i]);

   BITMAP *sheet = nullptr;
   int sheet_h = 0;
   for (int pass = 0; pass < 2; pass++) {
      int x = SHEET_PAD, y = SHEET_PAD, shelf_h = 0;
      for (int i = 0; i < OBJ_COUNT; i++) {
         std::string text = label_text(names[i]);
         int tile_w = tiles[i]->w * SHEET_SCALE, tile_h = tiles[i]->h * SHEET_SCALE;
         int cell_w = std::max(tile_w, label_width(text.c_str()) * LABEL_SCALE);
         // The right limit is 984: a cell 300 wide at x = 700 would end at 1000, so it opens a new
         // shelf below the tallest cell of the current one.
         if (x + cell_w > SHEET_W - SHEET_PAD) {
            x = SHEET_PAD;
            y += shelf_h + SHEET_PAD;
            shelf_h = 0;
         }
         // Null during the first pass, which only measures. Both passes must step through the same
         // positions, or the height found would not fit the drawing.
         if (sheet) {
            draw_sheet_label(sheet, x, y, text);
            stretch_blit(tiles[i], sheet, 0, 0, tiles[i]->w, tiles[i]->h, x, y + LABEL_H, tile_w, tile_h);
         }
         x += cell_w + SHEET_PAD;
         shelf_h = std::max(shelf_h, LABEL_H + tile_h);
      }
      // The last shelf has not been added to y by a wrap, so its height is added here.
      sheet_h = y + shelf_h + SHEET_PAD;
      if (!sheet) {
         sheet = create_bitmap_ex(8, SHEET_W, sheet_h);
         clear_to_color(sheet, ART_SHEET_BACK);
      }
   }

   std::vector<uint8_t> rgba;
   rgba.reserve(static_cast<size_t>(SHEET_W) * sheet_h * 4);
   for (int y = 0; y < sheet_h; y++) {
      for (int x = 0; x < SHEET_W; x++) {
         const RGB &c = pal[getpixel(sheet, x, y)];
         rgba.insert(rgba.end(), {eight_bit_level(c.r), eight_bit_level(c.g), eight_bit_level(c.b), 255});
      }
   }
   destroy_bitmap(sheet);
   // Only the tiles are freed; the pictures still belong to the caller.
   for (BITMAP *tile : tiles)
      destroy_bitmap(tile);
   return write_png(path, SHEET_W, sheet_h, rgba);
}
