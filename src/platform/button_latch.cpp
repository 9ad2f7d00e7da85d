#include "platform/button_latch.h"

int latch_event(button_latch *latch, int real, int pressed, int released)
{
   latch->real = real;
   latch->unseen |= pressed;
   // Every release waits for an unseen press, not only its own: the buttons of a quick chord are
   // then seen down together, though the first press was seen alone before the others came.
   if (latch->unseen)
      latch->held |= released;
   latch->held &= ~real;
   // A release held back changes nothing the loops can see.
   if (pressed || (released & ~latch->held))
      latch->rests_left = RESTS_UNTIL_SEEN;
   return real | latch->held;
}

latch_rest_plan latch_rest(button_latch *latch, int driver)
{
   latch_rest_plan plan = {-1, 0, latch->real, latch->real};
   if (latch->rests_left == 0)
      return plan;
   // The loops may still be acting on the change: what they draw for it must reach the next tick,
   // and a release let go must be read where it was made, not where the pointer has gone since.
   plan.may_wait = 0;
   if (--latch->rests_left == 0) {
      // A held button pressed again looks unchanged to the driver, so no event reports it: it stays
      // down. If the driver holds a button unknown here too, the event for that one reports them all.
      int again = (driver & ~(latch->real | latch->held)) ? 0 : latch->held & driver;
      if (latch->held) {
         plan.let_go = -1;
         plan.shown = latch->real | latch->held;
         plan.real = latch->real | again;
         latch->real = plan.real;
         latch->rests_left = RESTS_UNTIL_SEEN;
      }
      latch->unseen = again;
      latch->held = 0;
   }
   return plan;
}
