// Saves every picture of a datafile as NAME.bmp, NAME being the object's name in the datafile,
// with the datafile's palette, so the end-to-end tests can compare screenshots with the
// pictures by palette index.
// Usage: dat_extract DATAFILE OUTPUT_DIR
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <string>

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

   RGB *palette = nullptr;
   for (int i = 0; data[i].type != DAT_END && !palette; i++)
      if (data[i].type == DAT_PALETTE)
         palette = static_cast<RGB *>(data[i].dat);
   if (!palette) {
      fprintf(stderr, "%s holds no palette\n", argv[1]);
      unload_datafile(data);
      return 1;
   }

   int status = 0;
   for (int i = 0; data[i].type != DAT_END; i++) {
      if (data[i].type != DAT_BITMAP)
         continue;
      std::string name = get_datafile_property(&data[i], DAT_NAME);
      if (name.empty()) {
         fprintf(stderr, "object %d of %s has no name\n", i, argv[1]);
         status = 1;
         continue;
      }
      std::string path = std::string(argv[2]) + "/" + name + ".bmp";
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
