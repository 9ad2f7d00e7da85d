#include "art_dialogs.h"

#include "art_kit.h"
#include "art_palette.h"
#include "pixel_font.h"

static constexpr int GAME_CHAR_W = 8;   // the game prints its texts in Allegro's 8 x 8 font
static constexpr int GAME_CHAR_H = 8;
static constexpr int TEXT_MARGIN = 2;   // black around the game's text inside a box

// The three fields of the custom dialog; the game prints into them and draws its cursor there.
struct field_box {
   int y1, y2;
   int label_y;   // top of the label's capitals, level with the box
   const char *label;
};
static constexpr int FIELD_LEFT = 60, FIELD_RIGHT = 93;
static constexpr int FIELD_LABEL_X = 10;
static constexpr field_box custom_fields[] = {
    {7, 19, 10, "Rows"},
    {27, 38, 29, "Columns"},
    {45, 56, 47, "Mines"},
};

// Between the fields and the buttons (at y 100) the player learns how to type and erase.
static constexpr int CUSTOM_GROOVE_Y = 64;
static constexpr int CUSTOM_HINT_Y = 72, HINT_STEP = 12;
static constexpr int GROOVE_INSET = 6;

void draw_custom_dialog(BITMAP *bmp)
{
   // The first field starts just below the frame, so this dialog has no caption bar.
   window_picture(bmp, nullptr);
   for (const field_box &field : custom_fields) {
      draw_label(bmp, FIELD_LABEL_X, field.label_y, ART_INK, field.label);
      sunken_box(bmp, FIELD_LEFT, field.y1, FIELD_RIGHT, field.y2, COL_MENU_TEXT);
   }
   groove(bmp, GROOVE_INSET, bmp->w - 1 - GROOVE_INSET, CUSTOM_GROOVE_Y);
   draw_label_centred(bmp, 0, bmp->w - 1, CUSTOM_HINT_Y, ART_INK, "Click a box and type.");
   draw_label_centred(bmp, 0, bmp->w - 1, CUSTOM_HINT_Y + HINT_STEP, ART_INK, "Del erases a digit.");
}

// The level names label the three record lines, which the game prints from x 110.
static constexpr int RECORD_X = 110;
static constexpr int RECORD_CHARS = 24;
static constexpr int RECORD_LABEL_X = 16;
static constexpr int RECORDS_GROOVE_Y = 108;   // above the buttons at y 120
struct record_line {
   int y;
   const char *level;
};
static constexpr record_line record_lines[] = {
    {38, "Beginner"},
    {63, "Intermediate"},
    {86, "Expert"},
};

void draw_best_times_dialog(BITMAP *bmp)
{
   window_picture(bmp, "Best times");
   for (const record_line &line : record_lines) {
      draw_label(bmp, RECORD_LABEL_X, line.y, ART_INK, line.level);
      sunken_box(bmp, RECORD_X - TEXT_MARGIN * 2, line.y - TEXT_MARGIN,
                 RECORD_X + RECORD_CHARS * GAME_CHAR_W - 1 + TEXT_MARGIN * 2,
                 line.y + GAME_CHAR_H - 1 + TEXT_MARGIN, COL_BLACK);
   }
   groove(bmp, GROOVE_INSET, bmp->w - 1 - GROOVE_INSET, RECORDS_GROOVE_Y);
}

// A small gold cup for the winner, lit from the left.
static void draw_cup(BITMAP *bmp, int x, int y)
{
   // clang-format off
   static const char *const cup[] = {
      "....##############....",
      ".####llgggggggggs####.",
      "#...#llggggggggss#...#",
      "#...#llggggggggss#...#",
      "#...#llggggggggss#...#",
      ".#..#llggggggggss#..#.",
      "..#..#lgggggggss#..#..",
      "...##.#lggggggs#.##...",
      ".......#lggggs#.......",
      "........#lggs#........",
      ".........#gs#.........",
      ".........#gs#.........",
      "........#lggs#........",
      ".........#gs#.........",
      ".......##lggs##.......",
      "....##############....",
      "....#llggggggggss#....",
      "....#llggggggggss#....",
      "....##############....",
   };
   // clang-format on
   static constexpr pattern_colour legend[] = {
       {'#', ART_INK},
       {'g', ART_GOLD},
       {'l', ART_GOLD_LIGHT},
       {'s', ART_GOLD_SHADE},
   };
   draw_pattern_in(bmp, x, y, cup, legend);
}

// Messages at (7, 22), (7, 32), (7, 42), up to 29 characters; the name at (17, 61), which the
// game blanks with twelve spaces, so its box holds twelve characters though a name has ten.
static constexpr int MESSAGE_X = 7, MESSAGE_Y = 22, MESSAGE_LINES = 3, MESSAGE_STEP = 10;
static constexpr int MESSAGE_CHARS = 29;
static constexpr int NAME_X = 17, NAME_BLANK_CHARS = 12;
static constexpr int CURSOR_X = 15, CURSOR_TOP = 60, CURSOR_BOTTOM = 69;
static constexpr int HINT_X = 60, HINT_Y = 84;   // right of the OK button, which the game puts at (5, 79)
static constexpr int CUP_X = 214, CUP_Y = 66;

void draw_record_dialog(BITMAP *bmp)
{
   window_picture(bmp, "A new best time!");
   sunken_box(bmp, MESSAGE_X - TEXT_MARGIN, MESSAGE_Y - TEXT_MARGIN,
              MESSAGE_X + MESSAGE_CHARS * GAME_CHAR_W - 1 + TEXT_MARGIN,
              MESSAGE_Y + (MESSAGE_LINES - 1) * MESSAGE_STEP + GAME_CHAR_H - 1 + TEXT_MARGIN, COL_BLACK);
   sunken_box(bmp, CURSOR_X - 1, CURSOR_TOP - TEXT_MARGIN,
              NAME_X + NAME_BLANK_CHARS * GAME_CHAR_W - 1 + TEXT_MARGIN, CURSOR_BOTTOM + TEXT_MARGIN,
              COL_BLACK);
   draw_label(bmp, HINT_X, HINT_Y, ART_INK, "Enter or OK to keep it.");
   draw_cup(bmp, CUP_X, CUP_Y);
}
