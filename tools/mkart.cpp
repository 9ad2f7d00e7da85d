// Draws every picture and the palette of game.dat into 8-bit BMP files for Allegro's dat.
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <string>

#include "resources.h"

static constexpr int PALETTE_SWATCH = 16;  // the palette file shows every colour once

// File names sort like the indices, so a sorted listing of the folder is the datafile's order.
static constexpr std::array<const char *, OBJ_COUNT> object_names = {{
   "00_cell_covered", "01_cancel_up", "02_cancel_down", "03_ok_up", "04_ok_down",
   "05_cell_open", "06_reset_up", "07_reset_down", "08_check_mark", "09_custom_dialog",
   "10_cell_8", "11_cell_5", "12_cell_flag", "13_cell_4", "14_game_menu",
   "15_second_menu", "16_led_0", "17_led_1", "18_led_2", "19_led_3",
   "20_led_4", "21_led_5", "22_led_6", "23_led_7", "24_led_8",
   "25_led_9", "26_led_blank", "27_menu_bar", "28_cell_mine", "29_menu_bar_first",
   "30_menu_bar_second", "31_palette", "32_cell_1", "33_cell_question", "34_best_times_dialog",
   "35_cell_exploded", "36_record_dialog", "37_cell_7", "38_cell_6", "39_face_normal",
   "40_face_cell_pressed", "41_face_pressed", "42_face_lost", "43_face_won", "44_cell_3",
   "45_cell_2", "46_cell_wrong_flag",
}};

static PALETTE game_palette;

static void make_palette()
{
   for (int i = 0; i < PAL_SIZE; i++) {
      game_palette[i].r = static_cast<unsigned char>((i * 7) & 63);
      game_palette[i].g = static_cast<unsigned char>((i * 13) & 63);
      game_palette[i].b = static_cast<unsigned char>((i * 29) & 63);
   }
   game_palette[COL_BLACK] = {0, 0, 0, 0};
   game_palette[COL_MENU_TEXT] = {0, 0, 0, 0};
   game_palette[COL_PANEL] = {48, 48, 48, 0};
   game_palette[COL_LIGHT_EDGE] = {63, 63, 63, 0};
   game_palette[COL_DARK_EDGE] = {32, 32, 32, 0};
   game_palette[COL_MENU_LIT_BACK] = {0, 0, 32, 0};
   game_palette[COL_DIALOG_TEXT] = {63, 63, 63, 0};
   game_palette[COL_TYPED_NAME] = {63, 63, 0, 0};
   game_palette[COL_CURSOR] = {63, 63, 63, 0};
}

static void draw_object(int index, BITMAP *bmp)
{
   clear_to_color(bmp, COL_PANEL);
   rect(bmp, 0, 0, bmp->w - 1, bmp->h - 1, COL_DARK_EDGE);
   line(bmp, 0, 0, bmp->w - 1, 0, COL_LIGHT_EDGE);
   textprintf_ex(bmp, font, 2, 2, COL_MENU_TEXT, COL_PANEL, "%d", index);
}

static int save_object(const std::string &folder, int index)
{
   std::string path = folder + "/" + object_names[index] + ".bmp";
   const catalogue_entry &entry = catalogue[index];
   int w = entry.type == DAT_PALETTE ? PALETTE_SWATCH : entry.w;
   int h = entry.type == DAT_PALETTE ? PALETTE_SWATCH : entry.h;
   BITMAP *bmp = create_bitmap_ex(8, w, h);
   if (!bmp)
      return -1;
   if (entry.type == DAT_PALETTE) {
      for (int i = 0; i < PAL_SIZE; i++)
         putpixel(bmp, i % PALETTE_SWATCH, i / PALETTE_SWATCH, i);
   }
   else {
      draw_object(index, bmp);
   }
   int result = save_bmp(path.c_str(), bmp, game_palette);
   destroy_bitmap(bmp);
   return result;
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
   make_palette();
   for (int index = 0; index < OBJ_COUNT; index++) {
      if (save_object(argv[1], index) != 0) {
         fprintf(stderr, "could not write %s in %s\n", object_names[index], argv[1]);
         return 1;
      }
   }
   return 0;
}
END_OF_MAIN()
