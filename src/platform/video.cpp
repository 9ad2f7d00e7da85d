#include "platform/video.h"

#include <cstdint>
#include <cstring>

#include "game_state.h"
#include "platform/desktop.h"
#include "platform/system.h"
#include "resources.h"

static BITMAP *shown_frame = nullptr;   // what the screen shows: the back buffer at its last copy

static void load_palette() { set_palette(static_cast<RGB *>(game_data[OBJ_PALETTE].dat)); }

static constexpr int EXIT_NO_MODE = 1;

[[noreturn]] static void give_up_on_graphics()
{
   fatal_error(EXIT_NO_MODE, TO_TEXT_SCREEN, "Unable to set any graphic mode\n%s\n", allegro_error);
}

// Back to the mode in force before the switch; if even that is refused nothing can be shown.
static void fall_back()
{
   screen_w = prev_screen_w;
   screen_h = prev_screen_h;
   if (set_gfx_mode(GFX_AUTODETECT, screen_w, screen_h, 0, 0) != 0)
      give_up_on_graphics();
}

void set_video_mode()
{
   if (prev_screen_w != 0)
      note_window_place();
   int refused = set_gfx_mode(GFX_AUTODETECT, screen_w, screen_h, 0, 0);

   if (prev_screen_w == 0) {
      if (refused)
         give_up_on_graphics();
      restore_window_place();
      load_palette();
      return;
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

   restore_window_place();
   load_palette();
   forget_shown_frame();
}

void forget_shown_frame()
{
   if (shown_frame)
      destroy_bitmap(shown_frame);
   shown_frame = nullptr;
}

// Copied through the record of what is shown, so that the screen gets exactly what the next
// comparison starts from, even if the pointer is drawn into the back buffer meanwhile.
static void copy_area(int x, int y, int w, int h)
{
   blit(back_buffer, shown_frame, x, y, x, y, w, h);
   blit(shown_frame, screen, x, y, x, y, w, h);
}

// A line sixteen bytes at a time, tested once at its end: the idle game compares a whole frame on
// every tick, and the Windows C library's memcmp, as Wine has it, goes a byte at a time.
typedef unsigned char bytes16 __attribute__((vector_size(16)));

static int line_changed(const unsigned char *now, const unsigned char *was, int w)
{
   constexpr int STEP = sizeof(bytes16);
   bytes16 differ = {};
   int x = 0;
   for (; x + STEP <= w; x += STEP) {
      bytes16 a;
      bytes16 b;
      memcpy(&a, now + x, STEP);
      memcpy(&b, was + x, STEP);
      differ |= a ^ b;
   }
   uint64_t halves[2];
   memcpy(halves, &differ, sizeof halves);
   if (halves[0] | halves[1])
      return -1;
   for (; x < w; x++)
      if (now[x] != was[x])
         return -1;
   return 0;
}

int show_back_buffer()
{
   int w = back_buffer->w;
   int h = back_buffer->h;

   if (!shown_frame || shown_frame->w != w || shown_frame->h != h) {
      forget_shown_frame();
      shown_frame = create_bitmap(w, h);
      // Without memory for the record every tick copies the whole buffer.
      if (!shown_frame) {
         blit(back_buffer, screen, 0, 0, 0, 0, w, h);
         return -1;
      }
      copy_area(0, 0, w, h);
      return -1;
   }

   // The smallest rectangle that holds every changed pixel (8 bits each).
   int top = -1;
   int bottom = -1;
   int left = w;
   int right = -1;
   for (int y = 0; y < h; y++) {
      const unsigned char *now = back_buffer->line[y];
      const unsigned char *was = shown_frame->line[y];
      if (!line_changed(now, was, w))
         continue;
      if (top < 0)
         top = y;
      bottom = y;
      int x = 0;
      while (x < left && now[x] == was[x])
         x++;
      left = x;
      x = w - 1;
      while (x > right && now[x] == was[x])
         x--;
      right = x;
   }
   if (top < 0)
      return 0;
   copy_area(left, top, right - left + 1, bottom - top + 1);
   return -1;
}
