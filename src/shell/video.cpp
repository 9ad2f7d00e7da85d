#include "shell/video.h"

#include <cstdlib>

#include "config/settings.h"
#include "game_state.h"
#include "resources.h"

static void load_palette() { set_palette(static_cast<RGB *>(game_data[OBJ_PALETTE].dat)); }

static void give_up_on_graphics()
{
   set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
   allegro_message("Unable to set any graphic mode\n%s\n", allegro_error);
}

// Back to the mode in force before the switch; if even that is refused nothing can be shown.
static void fall_back()
{
   screen_w = prev_screen_w;
   screen_h = prev_screen_h;
   if (set_gfx_mode(GFX_AUTODETECT, screen_w, screen_h, 0, 0) != 0) {
      save_settings();
      give_up_on_graphics();
      exit(1);
   }
}

int set_video_mode()
{
   int refused = set_gfx_mode(GFX_AUTODETECT, screen_w, screen_h, 0, 0);

   if (prev_screen_w == 0) {
      if (refused) {
         give_up_on_graphics();
         return -1;
      }
      load_palette();
      return 0;
   }

   if (refused) {
      fall_back();
   }
   else {
      // The new buffer comes first, so a failure still leaves a buffer of the old size.
      BITMAP *fresh = create_bitmap(screen_w, screen_h);
      if (fresh) {
         destroy_bitmap(back_buffer);
         back_buffer = fresh;
         clear_bitmap(back_buffer);
      }
      else {
         fall_back();
      }
   }

   load_palette();
   return 0;
}
