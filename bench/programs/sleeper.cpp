// The baseline for the idle game's processor time and first frame: Allegro started as the game
// starts it, the same graphics mode set and filled once with white (its first frame), and nothing
// else but sleeping until ESC or the given seconds are over.
// Usage: sleeper WIDTH HEIGHT SECONDS
#include <allegro.h>
#include <cstdio>
#include <cstdlib>

static constexpr int NAP_MS = 100;

int main(int argc, char **argv)
{
   if (argc != 4) {
      fprintf(stderr, "usage: %s WIDTH HEIGHT SECONDS\n", argv[0]);
      return 2;
   }
   if (allegro_init() != 0) {
      fprintf(stderr, "Allegro could not start: %s\n", allegro_error);
      return 1;
   }
   install_keyboard();
   install_mouse();
   install_timer();
   if (set_gfx_mode(GFX_AUTODETECT, atoi(argv[1]), atoi(argv[2]), 0, 0) != 0) {
      set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
      fprintf(stderr, "no graphics mode: %s\n", allegro_error);
      return 1;
   }
   clear_to_color(screen, makecol(255, 255, 255));
   for (int slept = 0; slept < atoi(argv[3]) * 1000 && !key[KEY_ESC]; slept += NAP_MS)
      rest(NAP_MS);
   allegro_exit();
   return 0;
}
END_OF_MAIN()
