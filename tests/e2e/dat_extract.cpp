// Saves every picture of a datafile as NN.bmp (NN its index) with the datafile's palette, so the
// end-to-end tests can compare screenshots with the pictures by palette index.
// Usage: dat_extract DATAFILE OUTPUT_DIR
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <string>

static constexpr int PALETTE_INDEX = 31;

int main(int argc, char **argv)
{
   if (argc != 3) {
      fprintf(stderr, "usage: %s DATAFILE OUTPUT_DIR\n", argv[0]);
      return 2;
   }
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
      fprintf(stderr, "Allegro could not start: %s\n", allegro_error);
      return 2;
   }
   set_color_conversion(COLORCONV_NONE);

   DATAFILE *data = load_datafile(argv[1]);
   if (!data) {
      fprintf(stderr, "cannot load %s\n", argv[1]);
      return 1;
   }

   int count = 0;
   while (data[count].type != DAT_END)
      count++;
   if (count <= PALETTE_INDEX || data[PALETTE_INDEX].type != DAT_PALETTE) {
      fprintf(stderr, "%s has no palette at object %d\n", argv[1], PALETTE_INDEX);
      unload_datafile(data);
      return 1;
   }
   RGB *palette = static_cast<RGB *>(data[PALETTE_INDEX].dat);

   int status = 0;
   for (int i = 0; i < count; i++) {
      if (data[i].type != DAT_BITMAP)
         continue;
      char name[16];
      snprintf(name, sizeof name, "%02d.bmp", i);
      std::string path = std::string(argv[2]) + "/" + name;
      if (save_bmp(path.c_str(), static_cast<BITMAP *>(data[i].dat), palette) != 0) {
         fprintf(stderr, "cannot write %s\n", path.c_str());
         status = 1;
      }
   }
   unload_datafile(data);
   allegro_exit();
   return status;
}
END_OF_MAIN()
