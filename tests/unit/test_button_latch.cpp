#include <gtest/gtest.h>

#include "latch_cases.h"
#include "platform/button_latch.h"

namespace {

// The mouse driver and the pump as the latch meets them. As Allegro's driver, an event calls the
// hook only for buttons that differ from what mouse_b shows, and reports them against it.
struct latch_rig {
   button_latch latch = {};
   int real = 0;    // the driver's buttons
   int shown = 0;   // mouse_b

   void event(int pressed, int released)
   {
      real = (real | pressed) & ~released;
      if (real == shown)
         return;
      int now_pressed = real & ~shown;
      int now_released = shown & ~real;
      shown = latch_event(&latch, real, now_pressed, now_released);
   }

   int rest()
   {
      latch_rest_plan plan = latch_rest(&latch, real);
      if (plan.let_go && shown == plan.shown)
         shown = plan.real;
      return plan.may_wait;
   }

   int buttons() const { return shown; }
};

TEST(button_latch, holds_quick_releases_and_keeps_the_pump_awake_while_the_loops_act_on_a_change)
{
   latch_cases::play<latch_rig>();
}

}   // namespace
