// The pump's real rest and the game's real mouse hook, reached through Allegro's own mouse input
// path as its driver thread reaches them, with no display and no driver.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>

#include "latch_cases.h"
#include "platform/idle.h"

namespace {

// More rests than any case leaves to count.
constexpr int SETTLING_RESTS = 20;

// What a mouse driver does for a change of its buttons: Allegro compares them with mouse_b, sets
// it, and calls the hook.
void driver_buttons(int buttons)
{
   _mouse_b = buttons;
   _handle_mouse_input();
}

struct hooked_rig {
   int real = 0;

   // Whatever the case before left behind: every button up, and the pump free to wait again.
   hooked_rig()
   {
      driver_buttons(0);
      int rests = 0;
      while (rest_until_woken() == 0 && ++rests < SETTLING_RESTS) {
      }
      EXPECT_LT(rests, SETTLING_RESTS) << "the rests never came to wait";
      EXPECT_EQ(mouse_b, 0);
   }

   void event(int pressed, int released)
   {
      real = (real | pressed) & ~released;
      driver_buttons(real);
   }

   int rest() { return rest_until_woken(); }
   int buttons() const { return mouse_b; }
};

TEST(idle, the_hook_and_the_rest_hold_quick_releases_and_stay_awake_while_the_loops_act)
{
   latch_cases::play<hooked_rig>();
}

}   // namespace

int main(int argc, char **argv)
{
   ::testing::InitGoogleTest(&argc, argv);
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
      return 1;
   start_waking();
   return RUN_ALL_TESTS();
}
