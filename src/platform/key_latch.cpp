#include "platform/key_latch.h"

#include <allegro.h>
#include <iterator>

// The keypad's Enter and Delete have scancodes of their own, which no loop tests.
static constexpr int kept_keys[] = {KEY_ENTER, KEY_DEL, KEY_ESC};

static int bit_of(int scancode)
{
   for (size_t i = 0; i < std::size(kept_keys); i++)
      if (kept_keys[i] == scancode)
         return 1 << i;
   return 0;
}

int key_latch_event(key_latch *latch, volatile char *keys, int scancode, int pressed)
{
   int bit = bit_of(scancode);
   if (bit == 0)
      return -1;
   if (pressed) {
      latch->down |= bit;
      latch->unseen |= bit;
      latch->held &= ~bit;
      latch->rests_left = KEY_RESTS_UNTIL_READ;
   }
   else {
      latch->down &= ~bit;
      // Allegro puts a key in the buffer after its press hook, so only from the release on is
      // the key surely there to be read.
      if (latch->unseen & bit) {
         latch->held |= bit;
         latch->rests_left = KEY_RESTS_UNTIL_READ;
      }
   }
   keys[scancode] = ((latch->down | latch->held) & bit) ? -1 : 0;
   return pressed ? 0 : -1;
}

int key_latch_may_wait(const key_latch *latch) { return latch->held ? 0 : -1; }

void key_latch_rest(key_latch *latch, volatile char *keys)
{
   if (latch->rests_left > 0 && --latch->rests_left == 0) {
      for (size_t i = 0; i < std::size(kept_keys); i++)
         if (latch->held & (1 << i))
            keys[kept_keys[i]] = 0;
      latch->held = 0;
      latch->unseen = 0;
   }
   // Allegro clears a key in key[] before its release hook, which may be waiting for this lock: a
   // key the loops have not read yet stays down until then.
   for (size_t i = 0; i < std::size(kept_keys); i++)
      if (latch->down & latch->unseen & (1 << i))
         keys[kept_keys[i]] = -1;
}
