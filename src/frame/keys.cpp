#include "frame/keys.h"

#include "game_state.h"
#include "resources.h"
#include "view/draw.h"

static constexpr int SCANCODE_SHIFT = 8;   // readkey() keeps the scancode in its high byte

void handle_keys()
{
   while (keypressed()) {
      int scancode = readkey() >> SCANCODE_SHIFT;

      if (scancode == KEY_C)
         save_bmp("screen.bmp", back_buffer, game_palette());
      else if (scancode == KEY_ESC)
         quit_requested = -1;
   }
}
