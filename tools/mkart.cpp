// Draws every picture and the palette of game.dat into 8-bit BMP files for Allegro's dat,
// with a contact sheet of them all and the game's icon beside them.
#include <allegro.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
static constexpr const char *NAME_PREFIX = "OBJ_";

// dat takes the palette from the colours of a small image.
static void draw_palette_swatch(BITMAP *bmp)
{
   for (int i = 0; i < PAL_SIZE; i++)
      putpixel(bmp, i % PALETTE_SWATCH, i / PALETTE_SWATCH, i);
}

static void draw_object(int index, BITMAP *bmp)
{
   switch (index) {
#define DRAW_OBJECT(index, name, kind, w, h, art)                                                            \
   case name:                                                                                                \
      (art);                                                                                                 \
      break;
      GAME_OBJECTS(DRAW_OBJECT)
#undef DRAW_OBJECT
   default:
      break;
   }
}

static BITMAP *make_object(int index)
{
   const catalogue_entry &entry = catalogue[index];
   BITMAP *bmp = entry.type == DAT_PALETTE ? create_bitmap_ex(8, PALETTE_SWATCH, PAL_SIZE / PALETTE_SWATCH)
                                           : create_bitmap_ex(8, entry.w, entry.h);
   draw_object(index, bmp);
   return bmp;
}

// The index and the name in lower case, as 00_cell_covered: file names sort like the indices, so a
// sorted listing of the folder is the datafile's order.
static std::string file_name(int index)
{
   std::string name = (index < 10 ? "0" : "") + std::to_string(index) + "_";
   for (const char *c = catalogue[index].name + strlen(NAME_PREFIX); *c; c++)
      name += static_cast<char>(tolower(static_cast<unsigned char>(*c)));
   return name;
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
   std::array<std::string, OBJ_COUNT> names;
   std::array<const char *, OBJ_COUNT> labels;
   int failed = 0;
   for (int index = 0; index < OBJ_COUNT; index++) {
      pictures[index] = make_object(index);
      names[index] = file_name(index);
      labels[index] = names[index].c_str();
      std::string path = folder + "/" + names[index] + ".bmp";
      if (save_bmp(path.c_str(), pictures[index], pal) != 0) {
         fprintf(stderr, "could not write %s\n", path.c_str());
         failed = 1;
      }
   }
   if (write_contact_sheet((folder + "/contact_sheet.png").c_str(), pictures, labels, pal) != 0) {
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
