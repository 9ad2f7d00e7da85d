#include "art_menus.h"

#include <cstdio>

#include "art_kit.h"
#include "art_palette.h"
#include "layout.h"
#include "pixel_font.h"

static constexpr int TITLE_TEXT_Y = 4;
static constexpr int TITLE_PAD = 5;   // lit area beyond the title's text on either side

static constexpr const char *FIRST_TITLE_TEXT = "Game";
static constexpr const char *SECOND_TITLE_TEXT = "Help";

// Where a row's label starts: right of the check-mark places.
static constexpr int ROW_TEXT_X = 14;

// A lit row recolours its highlight rectangle; two columns of frame grey inside the box's
// left edge stay unlit, matching the two columns of panel right of the rectangle.
static constexpr int BOX_EDGE = 2;
static constexpr int UNLIT_MARGIN = 2;

// A screen mode's row is labelled with its size, as 800x600.
static constexpr int MODE_LABEL_BYTES = 16;

static const menu_row &row_of(const menu_row &r) { return r; }
static const menu_row &row_of(const game_menu_row &r) { return r.row; }

static const char *label_of(const menu_row &r, char *) { return r.label; }
static const char *label_of(const game_menu_row &r, char *text)
{
   if (!is_mode_row(r))
      return r.row.label;
   snprintf(text, MODE_LABEL_BYTES, "%dx%d", r.screen_w, r.screen_h);
   return text;
}

static int label_top(const menu_row &row) { return (row.lit.y1 + row.lit.y2 + 1) / 2 - FONT_CAP_HEIGHT / 2; }

static void draw_title(BITMAP *bmp, int left, int right, const char *text, int lit)
{
   int w = label_width(text);
   int x = left + (right - left + 1 - w) / 2;
   if (lit)
      rectfill(bmp, x - TITLE_PAD, 1, x + w - 1 + TITLE_PAD, MENU_BAR_H - 2, COL_MENU_LIT_BACK);
   draw_label(bmp, x, TITLE_TEXT_Y, lit ? COL_LIGHT_EDGE : COL_MENU_TEXT, text);
}

void draw_menu_bar(BITMAP *bmp, int lit_title)
{
   clear_to_color(bmp, COL_PANEL);
   draw_title(bmp, FIRST_TITLE.x1, FIRST_TITLE.x2, FIRST_TITLE_TEXT, lit_title == TITLE_FIRST);
   draw_title(bmp, SECOND_TITLE.x1, SECOND_TITLE.x2, SECOND_TITLE_TEXT, lit_title == TITLE_SECOND);
}

// A drop-down box below the bar, over a transparent picture: raised frame, unlit margin, the rows'
// labels and a groove in every gap between two rows. The box closes two panel columns right of
// the rows' highlight, as wide as the unlit margin inside its left edge.
template <typename Row, size_t N>
static void draw_drop_down(BITMAP *bmp, const box &area, int text_x, const std::array<Row, N> &rows)
{
   const int x1 = area.x1, y1 = area.y1;
   const int x2 = row_of(rows[0]).lit.x2 + UNLIT_MARGIN + BOX_EDGE, y2 = bmp->h - 1;
   rectfill(bmp, x1, y1, x2, y2, COL_PANEL);
   bevel(bmp, x1, y1, x2, y2, ART_FRAME_GREY, ART_INK, 1);
   bevel(bmp, x1 + 1, y1 + 1, x2 - 1, y2 - 1, COL_LIGHT_EDGE, COL_DARK_EDGE, 1);
   rectfill(bmp, x1 + BOX_EDGE, y1 + BOX_EDGE, x1 + BOX_EDGE + UNLIT_MARGIN - 1, y2 - BOX_EDGE,
            ART_FRAME_GREY);
   for (size_t i = 0; i + 1 < N; i++) {
      const box &lit = row_of(rows[i]).lit;
      if (row_of(rows[i + 1]).lit.y1 > lit.y2 + 1)
         groove(bmp, x1 + BOX_EDGE + 1, x2 - BOX_EDGE - 1, lit.y2 + 1);
   }
   for (const Row &row : rows) {
      char text[MODE_LABEL_BYTES];
      draw_label(bmp, text_x, label_top(row_of(row)), COL_MENU_TEXT, label_of(row, text));
   }
}

// Each drop-down repeats its own title, lit, over the bar; the rest of the bar stays see-through.
void draw_game_menu(BITMAP *bmp)
{
   clear_to_color(bmp, COL_BLACK);
   BITMAP *bar = create_bitmap_ex(8, FIRST_TITLE.x2 + 1, MENU_BAR_H);
   draw_menu_bar(bar, TITLE_FIRST);
   blit(bar, bmp, 0, 0, 0, 0, bar->w, bar->h);
   destroy_bitmap(bar);
   draw_drop_down(bmp, GAME_MENU_AREA, ROW_TEXT_X, game_menu_rows);
}

void draw_second_menu(BITMAP *bmp)
{
   clear_to_color(bmp, COL_BLACK);
   BITMAP *bar = create_bitmap_ex(8, SECOND_TITLE.x2 + 1, MENU_BAR_H);
   draw_menu_bar(bar, TITLE_SECOND);
   blit(bar, bmp, SECOND_TITLE.x1, 0, SECOND_TITLE.x1, 0, SECOND_TITLE.x2 - SECOND_TITLE.x1 + 1, MENU_BAR_H);
   destroy_bitmap(bar);

   const box &lit = second_menu_rows[0].lit;
   int lit_left = lit.x1 + UNLIT_MARGIN;
   int widest = 0;
   for (const menu_row &row : second_menu_rows) {
      int w = label_width(row.label);
      widest = w > widest ? w : widest;
   }
   int text_x = lit_left + (lit.x2 - lit_left + 1 - widest) / 2;
   draw_drop_down(bmp, SECOND_MENU_AREA, text_x, second_menu_rows);
}

// Blitted at (CHECK_X, y) over the box's light edge and unlit margin, so it repeats them on its left;
// the game's check places sit two to four rows below their bands' tops, so the tick starts one
// row down to meet the labels' middle.
void draw_check_mark(BITMAP *bmp)
{
   // clang-format off
   static const char *const tick[] = {
      "......#",
      ".....##",
      "#...###",
      "##.###.",
      "#####..",
      ".###...",
      "..#....",
   };
   // clang-format on
   const int edge = GAME_MENU_AREA.x1 + 1 - CHECK_X;   // the inner ring of the box's frame
   clear_to_color(bmp, COL_PANEL);
   vline(bmp, edge, 0, bmp->h - 1, COL_LIGHT_EDGE);
   rectfill(bmp, edge + 1, 0, edge + UNLIT_MARGIN, bmp->h - 1, ART_FRAME_GREY);
   draw_pattern(bmp, edge + UNLIT_MARGIN + 1, 1, COL_MENU_TEXT, tick);
}
