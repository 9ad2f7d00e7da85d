// Writes the palette of an 8-bit BMP as the bytes of a datafile palette object: red, green and
// blue (0..63) and a pad byte for each of the 256 colours. Allegro's dat, taking the palette from
// the image itself, leaves the pad bytes as its memory held them, so game.dat differed from one
// build to the next; given these bytes it stores them as they are.
#include <allegro.h>
#include <cerrno>
#include <cstdio>

int main(int argc, char **argv)
{
   if (argc != 3) {
      fprintf(stderr, "usage: %s picture.bmp palette-object\n", argv[0]);
      return 1;
   }
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
      fprintf(stderr, "Allegro could not start\n");
      return 1;
   }
   PALETTE pal;
   BITMAP *picture = load_bmp(argv[1], pal);
   if (!picture) {
      fprintf(stderr, "could not read %s\n", argv[1]);
      return 1;
   }
   destroy_bitmap(picture);

   FILE *f = fopen(argv[2], "wb");
   if (!f) {
      fprintf(stderr, "could not write %s\n", argv[2]);
      return 1;
   }
   int failed = 0;
   for (const RGB &c : pal) {
      const unsigned char entry[] = {c.r, c.g, c.b, 0};
      failed |= fwrite(entry, 1, sizeof entry, f) != sizeof entry;
   }
   failed |= fclose(f) != 0;
   if (failed)
      fprintf(stderr, "could not write %s\n", argv[2]);
   return failed;
}
END_OF_MAIN()
