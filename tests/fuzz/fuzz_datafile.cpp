// libFuzzer target over game.dat: whatever the file holds, the start-up check refuses it or
// hands back a datafile whose every picture can be drawn and whose palette can be set, without a
// crash, leak or overrun.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "platform/datafile.h"
#include "program/game_data.h"
#include "resources.h"

static constexpr const char *CANDIDATE = "game.dat";
static constexpr int SCRATCH_W = 1024;   // wider and taller than any picture of the catalogue
static constexpr int SCRATCH_H = 768;

static BITMAP *scratch = nullptr;

static void fail(const char *what)
{
   fprintf(stderr, "datafile check: %s\n", what);
   abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   install_allegro(SYSTEM_NONE, &errno, atexit);
   set_color_conversion(COLORCONV_NONE);
   scratch = create_bitmap_ex(8, SCRATCH_W, SCRATCH_H);
   if (!scratch || !enter_scratch_folder())
      fail("no working folder");
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   if (!write_input(CANDIDATE, data, size))
      return 0;

   DATAFILE *loaded = load_game_data(CANDIDATE, game_dat_objects.data(), OBJ_COUNT);
   if (!loaded)
      return 0;
   // The sanitizers watch every picture and the palette being read whole, as the game uses them.
   for (int index = 0; index < OBJ_COUNT; index++)
      if (loaded[index].type == DAT_BITMAP) {
         BITMAP *pic = static_cast<BITMAP *>(loaded[index].dat);
         blit(pic, scratch, 0, 0, 0, 0, pic->w, pic->h);
      }
      else if (loaded[index].type == DAT_PALETTE) {
         // Copied here, where the sanitizers see the read; Allegro's own code is not instrumented.
         PALETTE colours;
         memcpy(colours, loaded[index].dat, sizeof colours);
         select_palette(colours);
         unselect_palette();
      }
   unload_datafile(loaded);
   return 0;
}
