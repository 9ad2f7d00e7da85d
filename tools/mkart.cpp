// Draws every picture and the palette of game.dat into 8-bit BMP files for Allegro's dat,
// with a contact sheet of them all and the game's icon beside them.
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <string>

#include "art_dialogs.h"
#include "art_kit.h"
#include "art_menus.h"
#include "art_palette.h"
#include "art_play.h"
#include "contact_sheet.h"
#include "icon.h"
#include "resources.h"

static constexpr int PALETTE_SWATCH = 16;   // the palette's file shows every colour once

// File names sort like the indices, so a sorted listing of the folder is the datafile's order.
static constexpr std::array<const char *, OBJ_COUNT> object_names = {{
    "00_cell_covered",
    "01_cancel_up",
    "02_cancel_down",
    "03_ok_up",
    "04_ok_down",
    "05_cell_open",
    "06_reset_up",
    "07_reset_down",
    "08_check_mark",
    "09_custom_dialog",
    "10_cell_8",
    "11_cell_5",
    "12_cell_flag",
    "13_cell_4",
    "14_game_menu",
    "15_second_menu",
    "16_led_0",
    "17_led_1",
    "18_led_2",
    "19_led_3",
    "20_led_4",
    "21_led_5",
    "22_led_6",
    "23_led_7",
    "24_led_8",
    "25_led_9",
    "26_led_blank",
    "27_menu_bar",
    "28_cell_mine",
    "29_menu_bar_first",
    "30_menu_bar_second",
    "31_palette",
    "32_cell_1",
    "33_cell_question",
    "34_best_times_dialog",
    "35_cell_exploded",
    "36_record_dialog",
    "37_cell_7",
    "38_cell_6",
    "39_face_normal",
    "40_face_cell_pressed",
    "41_face_pressed",
    "42_face_lost",
    "43_face_won",
    "44_cell_3",
    "45_cell_2",
    "46_cell_wrong_flag",
}};

// The neighbour count each number picture shows, by object.
static int cell_count(int index)
{
   switch (index) {
   case OBJ_CELL_1:
      return 1;
   case OBJ_CELL_2:
      return 2;
   case OBJ_CELL_3:
      return 3;
   case OBJ_CELL_4:
      return 4;
   case OBJ_CELL_5:
      return 5;
   case OBJ_CELL_6:
      return 6;
   case OBJ_CELL_7:
      return 7;
   case OBJ_CELL_8:
      return 8;
   default:
      return 0;
   }
}

static void draw_object(int index, BITMAP *bmp)
{
   if (cell_count(index)) {
      draw_cell_number(bmp, cell_count(index));
      return;
   }
   if (index >= OBJ_LED_0 && index <= OBJ_LED_BLANK) {
      draw_led_digit(bmp, index - OBJ_LED_0);
      return;
   }
   switch (index) {
   case OBJ_CELL_COVERED:
      draw_cell_covered(bmp);
      break;
   case OBJ_CELL_OPEN:
      draw_cell_open(bmp);
      break;
   case OBJ_CELL_FLAG:
      draw_cell_flag(bmp);
      break;
   case OBJ_CELL_QUESTION:
      draw_cell_question(bmp);
      break;
   case OBJ_CELL_MINE:
      draw_cell_mine(bmp);
      break;
   case OBJ_CELL_EXPLODED:
      draw_cell_exploded(bmp);
      break;
   case OBJ_CELL_WRONG_FLAG:
      draw_cell_wrong_flag(bmp);
      break;
   case OBJ_CANCEL_UP:
      button_picture(bmp, "Cancel", 0);
      break;
   case OBJ_CANCEL_DOWN:
      button_picture(bmp, "Cancel", -1);
      break;
   case OBJ_OK_UP:
      button_picture(bmp, "OK", 0);
      break;
   case OBJ_OK_DOWN:
      button_picture(bmp, "OK", -1);
      break;
   case OBJ_RESET_UP:
      button_picture(bmp, "Reset", 0);
      break;
   case OBJ_RESET_DOWN:
      button_picture(bmp, "Reset", -1);
      break;
   case OBJ_CHECK_MARK:
      draw_check_mark(bmp);
      break;
   case OBJ_CUSTOM_DIALOG:
      draw_custom_dialog(bmp);
      break;
   case OBJ_BEST_TIMES_DIALOG:
      draw_best_times_dialog(bmp);
      break;
   case OBJ_RECORD_DIALOG:
      draw_record_dialog(bmp);
      break;
   case OBJ_GAME_MENU:
      draw_game_menu(bmp);
      break;
   case OBJ_SECOND_MENU:
      draw_second_menu(bmp);
      break;
   case OBJ_MENU_BAR:
      draw_menu_bar(bmp, TITLE_NONE);
      break;
   case OBJ_MENU_BAR_FIRST:
      draw_menu_bar(bmp, TITLE_FIRST);
      break;
   case OBJ_MENU_BAR_SECOND:
      draw_menu_bar(bmp, TITLE_SECOND);
      break;
   case OBJ_FACE_NORMAL:
      draw_face(bmp, FACE_SMILE);
      break;
   case OBJ_FACE_CELL_PRESSED:
      draw_face(bmp, FACE_OH);
      break;
   case OBJ_FACE_PRESSED:
      draw_face(bmp, FACE_SMILE_PRESSED);
      break;
   case OBJ_FACE_LOST:
      draw_face(bmp, FACE_LOST);
      break;
   case OBJ_FACE_WON:
      draw_face(bmp, FACE_WON);
      break;
   default:
      break;
   }
}

// The picture of an object; dat takes the palette from the colours of a small image.
static BITMAP *make_object(int index)
{
   const catalogue_entry &entry = catalogue[index];
   if (entry.type == DAT_PALETTE) {
      BITMAP *bmp = create_bitmap_ex(8, PALETTE_SWATCH, PAL_SIZE / PALETTE_SWATCH);
      for (int i = 0; i < PAL_SIZE; i++)
         putpixel(bmp, i % PALETTE_SWATCH, i / PALETTE_SWATCH, i);
      return bmp;
   }
   BITMAP *bmp = create_bitmap_ex(8, entry.w, entry.h);
   draw_object(index, bmp);
   return bmp;
}

int main(int argc, char **argv)
{
   if (argc != 2) {
      fprintf(stderr, "usage: %s output-folder\n", argv[0]);
      return 1;
   }
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
      fprintf(stderr, "Allegro could not start\n");
      return 1;
   }
   std::string folder = argv[1];
   PALETTE pal;
   make_palette(pal);

   std::array<BITMAP *, OBJ_COUNT> pictures;
   int failed = 0;
   for (int index = 0; index < OBJ_COUNT; index++) {
      pictures[index] = make_object(index);
      std::string path = folder + "/" + object_names[index] + ".bmp";
      if (save_bmp(path.c_str(), pictures[index], pal) != 0) {
         fprintf(stderr, "could not write %s\n", path.c_str());
         failed = 1;
      }
   }
   if (write_contact_sheet((folder + "/contact_sheet.png").c_str(), pictures, object_names, pal) != 0) {
      fprintf(stderr, "could not write the contact sheet in %s\n", folder.c_str());
      failed = 1;
   }
   if (write_icons(folder + "/icons", pal) != 0) {
      fprintf(stderr, "could not write the icons in %s\n", folder.c_str());
      failed = 1;
   }
   for (BITMAP *bmp : pictures)
      destroy_bitmap(bmp);
   return failed;
}
END_OF_MAIN()
