#include "art_dialogs.h"

#include <string>

#include "art_kit.h"
#include "art_palette.h"
#include "layout.h"
#include "levels.h"
#include "pixel_font.h"

static constexpr int GAME_CHAR_W = 8;   // the game prints its texts in Allegro's 8 x 8 font
static constexpr int GAME_CHAR_H = 8;
static constexpr int TEXT_MARGIN = 2;   // black around the game's text inside a box

static constexpr int FIELD_LABEL_X = 10;

// Between the fields and the buttons the player learns how to type and erase.
static constexpr int CUSTOM_GROOVE_Y = 64;
static constexpr int CUSTOM_HINT_Y = 72, HINT_STEP = 12;
static constexpr int GROOVE_INSET = 6;
static_assert(CUSTOM_GROOVE_Y > custom_fields.back().area_bottom &&
                  CUSTOM_HINT_Y + HINT_STEP + FONT_ROWS <= CUSTOM_BUTTONS_Y,
              "the hints stand between the fields and the buttons");

void draw_custom_dialog(BITMAP *bmp)
{
   // The first field starts just below the frame, so this dialog has no caption bar.
   window_picture(bmp, nullptr);
   // The box's fill is the colour the game erases its cursor in.
   for (const custom_field &field : custom_fields) {
      draw_label(bmp, FIELD_LABEL_X, field.label_y, ART_INK, field.label);
      sunken_box(bmp, CUSTOM_FIELD_LEFT, field.area_top, CUSTOM_FIELD_RIGHT, field.area_bottom,
                 COL_MENU_TEXT);
   }
   groove(bmp, GROOVE_INSET, bmp->w - 1 - GROOVE_INSET, CUSTOM_GROOVE_Y);
   draw_label_centred(bmp, 0, bmp->w - 1, CUSTOM_HINT_Y, ART_INK, "Click a box and type.");
   draw_label_centred(bmp, 0, bmp->w - 1, CUSTOM_HINT_Y + HINT_STEP, ART_INK, "Del erases a digit.");
}

// The level names label the three record lines, which the game prints in boxes right of them.
static constexpr int RECORD_LABEL_X = 16;
static constexpr int RECORDS_GROOVE_Y = 108;
static_assert(RECORDS_GROOVE_Y > record_lines.back().y + GAME_CHAR_H + TEXT_MARGIN &&
                  RECORDS_GROOVE_Y + 1 < BEST_TIMES_BUTTONS_Y,
              "the groove runs between the record lines and the buttons");

void draw_best_times_dialog(BITMAP *bmp)
{
   window_picture(bmp, "Best times");
   for (const record_line &line : record_lines) {
      draw_label(bmp, RECORD_LABEL_X, line.y, ART_INK, preset_of(line.level).name);
      sunken_box(bmp, RECORD_LINE_X - TEXT_MARGIN * 2, line.y - TEXT_MARGIN,
                 RECORD_LINE_X + RECORD_LINE_CHARS * GAME_CHAR_W - 1 + TEXT_MARGIN * 2,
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

// The game blanks the name with more spaces than a name has, so its box holds all of them.
static constexpr int NAME_BLANK_CHARS = std::char_traits<char>::length(NAME_BLANKS);
// The hint stands right of the OK button, level with its label.
static constexpr int HINT_GAP = 9;
static constexpr int HINT_X = NEW_RECORD_OK_X + catalogue[OBJ_OK_UP].w + HINT_GAP;
static constexpr int HINT_Y = NEW_RECORD_OK_Y + (catalogue[OBJ_OK_UP].h - FONT_CAP_HEIGHT) / 2;
static constexpr int CUP_X = 214, CUP_Y = 66;

void draw_record_dialog(BITMAP *bmp)
{
   window_picture(bmp, "A new best time!");
   sunken_box(bmp, NEW_RECORD_MESSAGE_X - TEXT_MARGIN, new_record_message_y.front() - TEXT_MARGIN,
              NEW_RECORD_MESSAGE_X + NEW_RECORD_MESSAGE_CHARS * GAME_CHAR_W - 1 + TEXT_MARGIN,
              new_record_message_y.back() + GAME_CHAR_H - 1 + TEXT_MARGIN, COL_BLACK);
   sunken_box(bmp, NEW_RECORD_CURSOR_X - 1, NEW_RECORD_CURSOR_TOP - TEXT_MARGIN,
              NEW_RECORD_NAME_X + NAME_BLANK_CHARS * GAME_CHAR_W - 1 + TEXT_MARGIN,
              NEW_RECORD_CURSOR_BOTTOM + TEXT_MARGIN, COL_BLACK);
   draw_label(bmp, HINT_X, HINT_Y, ART_INK, "Enter or OK to keep it.");
   draw_cup(bmp, CUP_X, CUP_Y);
}
