#include <allegro.h>
#include <gtest/gtest.h>

#include "key_latch_cases.h"
#include "platform/key_latch.h"

namespace {

// Allegro's keyboard input and the pump as the latch meets them: Allegro stores a key's state in
// key[] and then calls the hook.
struct latch_rig {
   key_latch latch = {};
   char keys[KEY_MAX] = {};

   int event(int scancode, int pressed)
   {
      keys[scancode] = static_cast<char>(pressed);
      return key_latch_event(&latch, keys, scancode, pressed);
   }

   void cleared(int scancode) { keys[scancode] = 0; }

   int rest()
   {
      int may_wait = key_latch_may_wait(&latch);
      key_latch_rest(&latch, keys);
      return may_wait;
   }

   int shown(int scancode) const { return keys[scancode]; }
};

TEST(key_latch, holds_a_quick_tap_of_the_keys_the_dialogs_test_until_the_loops_have_read_it)
{
   key_latch_cases::play<latch_rig>();
}

}   // namespace
