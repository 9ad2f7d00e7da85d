#include "art_menus.h"

#include "art_kit.h"
#include "art_palette.h"
#include "pixel_font.h"

// The titles' columns on the bar; the game hit-tests the same ranges.
static constexpr int FIRST_TITLE_LEFT = 0, FIRST_TITLE_RIGHT = 42;
static constexpr int SECOND_TITLE_LEFT = 43, SECOND_TITLE_RIGHT = 80;
static constexpr int TITLE_ROWS = 15;
static constexpr int TITLE_TEXT_Y = 4;
static constexpr int TITLE_PAD = 5;   // lit area beyond the title's text on either side

static constexpr const char *FIRST_TITLE = "Game";
static constexpr const char *SECOND_TITLE = "Help";

// Where a row's label starts: right of the check-mark places.
static constexpr int ROW_TEXT_X = 14;

// A lit row recolours its highlight rectangle; two columns of frame grey inside the box's
// left edge stay unlit, matching the two columns of panel right of the rectangle.
static constexpr int BOX_EDGE = 2;
static constexpr int UNLIT_MARGIN = 2;

// A label sits in the middle of its row's hit band.
struct menu_row {
   int y1, y2;
   const char *label;
};

static int label_top(const menu_row &row) { return (row.y1 + row.y2 + 1) / 2 - FONT_CAP_HEIGHT / 2; }

static constexpr menu_row game_rows[] = {
    {17, 29, "New"},       {32, 46, "Beginner"},   {47, 61, "Intermediate"},
    {62, 76, "Expert"},    {77, 89, "Custom..."},  {92, 105, "640x480"},
    {106, 120, "800x600"}, {121, 135, "1024x768"}, {138, 150, "Best times..."},
    {153, 165, "Exit"},
};
static constexpr int game_separators[] = {30, 90, 136, 151};
static constexpr int GAME_BOX_LEFT = 0, GAME_BOX_RIGHT = 90;
static constexpr int GAME_BOX_TOP = 15, GAME_BOX_BOTTOM = 169;

static constexpr menu_row second_rows[] = {
    {17, 29, "Ver. 1.0"},
    {32, 45, "Enjoy!"},
};
static constexpr int second_separators[] = {30};
// The box ends two columns short of the picture, so its rows keep equal unlit margins on both
// sides of their highlight; the last two columns stay see-through.
static constexpr int SECOND_BOX_LEFT = 43, SECOND_BOX_RIGHT = 91;
static constexpr int SECOND_BOX_TOP = 15, SECOND_BOX_BOTTOM = 53;
static constexpr int SECOND_LIT_LEFT = 45, SECOND_LIT_RIGHT = 87;

static void draw_title(BITMAP *bmp, int left, int right, const char *text, int lit)
{
   int w = label_width(text);
   int x = left + (right - left + 1 - w) / 2;
   if (lit)
      rectfill(bmp, x - TITLE_PAD, 1, x + w - 1 + TITLE_PAD, TITLE_ROWS - 2, COL_MENU_LIT_BACK);
   draw_label(bmp, x, TITLE_TEXT_Y, lit ? COL_LIGHT_EDGE : COL_MENU_TEXT, text);
}

void draw_menu_bar(BITMAP *bmp, int lit_title)
{
   clear_to_color(bmp, COL_PANEL);
   draw_title(bmp, FIRST_TITLE_LEFT, FIRST_TITLE_RIGHT, FIRST_TITLE, lit_title == TITLE_FIRST);
   draw_title(bmp, SECOND_TITLE_LEFT, SECOND_TITLE_RIGHT, SECOND_TITLE, lit_title == TITLE_SECOND);
}

// A drop-down box: raised frame, unlit margin and the rows' labels, over a transparent picture.
template <size_t ROWS, size_t SEPARATORS>
static void draw_drop_down(BITMAP *bmp, int x1, int y1, int x2, int y2, int text_x,
                           const menu_row (&rows)[ROWS], const int (&separators)[SEPARATORS])
{
   rectfill(bmp, x1, y1, x2, y2, COL_PANEL);
   bevel(bmp, x1, y1, x2, y2, ART_FRAME_GREY, ART_INK, 1);
   bevel(bmp, x1 + 1, y1 + 1, x2 - 1, y2 - 1, COL_LIGHT_EDGE, COL_DARK_EDGE, 1);
   rectfill(bmp, x1 + BOX_EDGE, y1 + BOX_EDGE, x1 + BOX_EDGE + UNLIT_MARGIN - 1, y2 - BOX_EDGE,
            ART_FRAME_GREY);
   for (int y : separators)
      groove(bmp, x1 + BOX_EDGE + 1, x2 - BOX_EDGE - 1, y);
   for (const menu_row &row : rows)
      draw_label(bmp, text_x, label_top(row), COL_MENU_TEXT, row.label);
}

// Each drop-down repeats its own title, lit, over the bar; the rest of the bar stays see-through.
void draw_game_menu(BITMAP *bmp)
{
   clear_to_color(bmp, COL_BLACK);
   BITMAP *bar = create_bitmap_ex(8, FIRST_TITLE_RIGHT + 1, TITLE_ROWS);
   draw_menu_bar(bar, TITLE_FIRST);
   blit(bar, bmp, 0, 0, 0, 0, bar->w, bar->h);
   destroy_bitmap(bar);
   draw_drop_down(bmp, GAME_BOX_LEFT, GAME_BOX_TOP, GAME_BOX_RIGHT, GAME_BOX_BOTTOM, ROW_TEXT_X, game_rows,
                  game_separators);
}

void draw_second_menu(BITMAP *bmp)
{
   clear_to_color(bmp, COL_BLACK);
   BITMAP *bar = create_bitmap_ex(8, SECOND_TITLE_RIGHT + 1, TITLE_ROWS);
   draw_menu_bar(bar, TITLE_SECOND);
   blit(bar, bmp, SECOND_TITLE_LEFT, 0, SECOND_TITLE_LEFT, 0, SECOND_TITLE_RIGHT - SECOND_TITLE_LEFT + 1,
        TITLE_ROWS);
   destroy_bitmap(bar);

   int lit_left = SECOND_LIT_LEFT + UNLIT_MARGIN;
   int widest = 0;
   for (const menu_row &row : second_rows) {
      int w = label_width(row.label);
      widest = w > widest ? w : widest;
   }
   int text_x = lit_left + (SECOND_LIT_RIGHT - lit_left + 1 - widest) / 2;
   draw_drop_down(bmp, SECOND_BOX_LEFT, SECOND_BOX_TOP, SECOND_BOX_RIGHT, SECOND_BOX_BOTTOM, text_x,
                  second_rows, second_separators);
}

// Blitted at (1, y) over the box's light edge and unlit margin, so it repeats them on its left;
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
   clear_to_color(bmp, COL_PANEL);
   vline(bmp, 0, 0, bmp->h - 1, COL_LIGHT_EDGE);
   rectfill(bmp, 1, 0, UNLIT_MARGIN, bmp->h - 1, ART_FRAME_GREY);
   draw_pattern(bmp, UNLIT_MARGIN + 1, 1, COL_MENU_TEXT, tick);
}
