#include "platform/video.h"

#include <cstdint>
#include <cstring>

#include "platform/desktop.h"
#include "platform/system.h"

static BITMAP *shown_frame = nullptr;   // what the screen shows: the back buffer at its last copy

static constexpr int EXIT_NO_MODE = 1;

[[noreturn]] static void give_up_on_graphics()
{
   fatal_error(EXIT_NO_MODE, TO_TEXT_SCREEN, "Unable to set any graphic mode\n%s\n", allegro_error);
}

void set_first_video_mode(int w, int h, const RGB *palette)
{
   if (set_gfx_mode(GFX_AUTODETECT, w, h, 0, 0) != 0)
      give_up_on_graphics();
   restore_window_place();
   set_palette(palette);
}

// Back to the mode in force before the switch; if even that is refused nothing can be shown.
static void fall_back(int prev_w, int prev_h)
{
   if (set_gfx_mode(GFX_AUTODETECT, prev_w, prev_h, 0, 0) != 0)
      give_up_on_graphics();
}

int switch_video_mode(int w, int h, int prev_w, int prev_h, BITMAP **back_buffer, const RGB *palette)
{
   int in_force = -1;
   note_window_place();
   if (set_gfx_mode(GFX_AUTODETECT, w, h, 0, 0) != 0) {
      fall_back(prev_w, prev_h);
      in_force = 0;
   }
   else {
      // The new buffer comes first, so a failure still leaves a buffer of the old size.
      BITMAP *fresh = create_bitmap(w, h);
      if (fresh) {
         destroy_bitmap(*back_buffer);
         *back_buffer = fresh;
         clear_bitmap(fresh);
      }
      else {
         fall_back(prev_w, prev_h);
         in_force = 0;
      }
   }

   restore_window_place();
   set_palette(palette);
   forget_shown_frame();
   return in_force;
}

void forget_shown_frame()
{
   if (shown_frame)
      destroy_bitmap(shown_frame);
   shown_frame = nullptr;
}

// Copied through the record of what is shown, so that the screen gets exactly what the next
// comparison starts from, even if the pointer is drawn into the back buffer meanwhile.
static void copy_area(BITMAP *back_buffer, int x, int y, int w, int h)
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

int show_back_buffer(BITMAP *back_buffer)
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
      copy_area(back_buffer, 0, 0, w, h);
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
   copy_area(back_buffer, left, top, right - left + 1, bottom - top + 1);
   return -1;
}
